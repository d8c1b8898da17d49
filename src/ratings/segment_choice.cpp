#include "ratings/segment_choice.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "platform/byte_words.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KAV_JOIN_SSE2 1
#endif

namespace kav::ratings {

namespace {

namespace bytes = platform::bytes;

// The words at either end of a line: up to its first blank, and after its last one.
std::string_view TrailingWord(std::string_view line) {
  const auto blank = line.find_last_of(' ');
  return blank == std::string_view::npos ? line : line.substr(blank + 1);
}
std::string_view LeadingWord(std::string_view line) {
  return line.substr(0, std::min(line.find(' '), line.size()));
}

// The words that a result sentence made of these kept lines (line ends included) forms where it
// joins a line of exactly 80 characters directly to the next, each made of the last word of the
// one line and the first word of the next: a run of a name has no blank, so where the sentence
// holds one that no line holds, it lies in one of these. False when a line is one word from end
// to end: it could carry a run further, through the next join, and the sentence may then hold
// any name.
//
// words: reused from call to call; count: how many of them this call made.
bool JoinedWords(std::string_view kept, std::vector<std::string>& words, std::size_t& count) {
  count = 0;
  std::string_view previous;
  bool first = true;
  std::size_t start = 0;
  // Each line as it ends: at its CR, or at the end of the lines.
  auto lineEndsAt = [&](std::size_t end) {
    const std::string_view line = kept.substr(start, end - start);
    if (!first && previous.size() == 80) {
      const std::string_view tail = TrailingWord(previous);
      const std::string_view head = LeadingWord(line);
      if (!tail.empty() && !head.empty()) {
        if (tail.size() == previous.size() || (head.size() == line.size() && line.size() == 80))
          return false;
        if (count == words.size()) words.emplace_back();
        words[count++].assign(tail).append(head);
      }
    }
    previous = line;
    first = false;
    start = end + 1;
    if (start < kept.size() && kept[start] == '\n') ++start;
    return true;
  };
  // The CRs are found sixteen bytes at a time where the processor compares sixteen at once, else
  // eight: the lines are short, and a search per line would cost more than the line.
  std::size_t at = 0;
#if KAV_JOIN_SSE2
  const __m128i crs = _mm_set1_epi8('\r');
  for (; at + 16 <= kept.size(); at += 16) {
    const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept.data() + at));
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, crs)));
         mask != 0; mask &= mask - 1) {
      if (!lineEndsAt(at + static_cast<std::size_t>(std::countr_zero(mask)))) return false;
    }
  }
#endif
  for (; at + 8 <= kept.size(); at += 8) {
    for (std::uint64_t mask = bytes::BytesEqual(bytes::Load8(kept.data() + at), '\r'); mask != 0;
         mask &= mask - 1) {
      if (!lineEndsAt(at + static_cast<std::size_t>(std::countr_zero(mask)) / 8)) return false;
    }
  }
  for (; at < kept.size(); ++at)
    if (kept[at] == '\r' && !lineEndsAt(at)) return false;
  if (start < kept.size() && !lineEndsAt(kept.size())) return false;
  return true;
}

}  // namespace

SegmentChoice::SegmentChoice(std::string_view noteKey, std::vector<ChoiceEntry> entries)
    : entries_(std::move(entries)) {
  const int count = static_cast<int>(entries_.size());
  Want(noteKey)->note = true;
  for (int j = 0; j < count; ++j) {
    const auto& runs = entries_[j].runs;
    if (runs.empty()) continue;
    Want(runs.front())->longestRunOf.push_back(j);
    joinRuns_.Add(runs.front());
  }
  for (int j = 0; j < count; ++j) {
    if (Wanted* w = Want(entries_[j].shortName)) w->shortName = true;
  }
  Want("[BYE]")->bye = true;
  for (const ChoiceEntry& e : entries_)
    if (e.lookedFor && e.runs.empty()) filters_ = false;
  for (const ChoiceEntry& e : entries_)
    inLines_.textOf.push_back(e.shortName.empty() ? -1 : wanted_.Add(e.shortName));
  inLines_.sizeOf = sizeOf_;
  // Where each entry's longest run lies in its text: the lines nearly always hold the whole
  // text around an occurrence of the run, and then they hold every run.
  longestAt_.assign(count, 0);
  for (int j = 0; j < count; ++j)
    if (!entries_[j].runs.empty()) longestAt_[j] = entries_[j].text.find(entries_[j].runs.front());
  named_.assign(count, 0);
  tested_.assign(count, 0);
}

SegmentChoice::Wanted* SegmentChoice::Want(std::string_view text) {
  const int t = wanted_.Add(text);
  if (t < 0) return nullptr;
  if (static_cast<std::size_t>(t) >= why_.size()) {
    why_.resize(t + 1);
    sizeOf_.resize(t + 1);
  }
  sizeOf_[t] = text.size();
  return &why_[t];
}

void SegmentChoice::SearchFile(std::string_view fileBytes) {
  fileBytes_ = fileBytes;
  found_.clear();
  if (filters_) wanted_.Find(fileBytes, found_);
  next_ = 0;
}

bool SegmentChoice::HoldsAllRuns(std::string_view kept, int j, std::size_t at) const {
  const std::string& text = entries_[j].text;
  if (at >= longestAt_[j] && kept.substr(at - longestAt_[j]).starts_with(text)) return true;
  for (const std::string& run : entries_[j].runs)
    if (kept.find(run) == std::string_view::npos) return false;
  return true;
}

SegmentChoice::Holds SegmentChoice::WhatItHolds(const SegmentOutline& outline) {
  const std::string_view kept =
      fileBytes_.substr(outline.keptBegin, outline.keptEnd - outline.keptBegin);
  const int count = static_cast<int>(entries_.size()) - 1;
  Holds holds;
  while (next_ < found_.size() && found_[next_].start < outline.keptBegin) ++next_;
  // The occurrences that lie wholly in the lines (one may start in the last line and run on
  // past its end into the next segment).
  bool someName = false, bye = false;
  std::size_t last = next_;
  for (; last < found_.size() && found_[last].start < outline.keptEnd; ++last) {
    const TextOccurrences::Occurrence& o = found_[last];
    if (o.start + sizeOf_[o.text] > outline.keptEnd) continue;
    const Wanted& w = why_[o.text];
    holds.notes = holds.notes || w.note;
    someName = someName || w.shortName || !w.longestRunOf.empty();
    bye = bye || w.bye;
  }
  // Through a direct join an entry's longest run may lie across the join instead of in a line.
  bool acrossJoin = false, anyEntry = false;
  if (outline.directJoin) {
    anyEntry = !JoinedWords(kept, joinedWords_, joinedCount_);
    acrossJoin = anyEntry || std::any_of(joinedWords_.begin(), joinedWords_.begin() + joinedCount_,
                                         [&](const std::string& w) { return joinRuns_.AnyIn(w); });
  }
  if (!someName && !acrossJoin) return holds;
  const HeaderKind& k = kinds_.Of(outline.header);
  holds.kind = &k;
  if (k.noMatch) return holds;
  // The entries whose runs all lie in the lines. Through a direct join the other runs may lie
  // across it as well: there the longest run alone tells. Each entry is tested once, however
  // often its longest run occurs.
  std::fill(named_.begin(), named_.end(), anyEntry);
  std::fill(tested_.begin(), tested_.end(), anyEntry);
  holds.names = anyEntry;
  for (std::size_t f = next_; f < last; ++f) {
    if (found_[f].start + sizeOf_[found_[f].text] > outline.keptEnd) continue;
    const Wanted& w = why_[found_[f].text];
    if (w.shortName && k.eliminations) holds.names = true;
    for (const int j : w.longestRunOf) {
      if (!tested_[j])
        named_[j] =
            outline.directJoin || HoldsAllRuns(kept, j, found_[f].start - outline.keptBegin);
      tested_[j] = true;
      holds.names = holds.names || named_[j];
    }
  }
  if (acrossJoin && !anyEntry) {
    for (int j = 0; j <= count; ++j) {
      if (tested_[j] || entries_[j].runs.empty()) continue;
      const std::string& longest = entries_[j].runs.front();
      for (std::size_t w = 0; w < joinedCount_; ++w) {
        if (joinedWords_[w].find(longest) != std::string::npos) {
          named_[j] = true;
          holds.names = true;
          break;
        }
      }
    }
  }
  if (bye) holds.names = false;
  return holds;
}

const ShortNamesInLines& SegmentChoice::ShortNamesIn(const SegmentOutline& outline) {
  inLines_.fileBytes = fileBytes_.data();
  inLines_.found.clear();
  for (std::size_t f = next_; f < found_.size() && found_[f].start < outline.keptEnd; ++f)
    if (why_[found_[f].text].shortName) inLines_.found.push_back(found_[f]);
  return inLines_;
}

}  // namespace kav::ratings
