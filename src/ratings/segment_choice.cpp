// Which segments of the archive a contender ranking must read in full.
#include "ratings/segment_choice.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/byte_words.h"
#include "platform/carriage_returns.h"

namespace kav::ratings {

namespace {

namespace bytes = platform::bytes;

// Where the last blank of p[0, size) is, or size when there is none.
std::size_t LastBlank(const char* p, std::size_t size) {
  std::size_t at = size;
  while (at >= 8) {
    at -= 8;
    const std::uint64_t blanks = bytes::BytesEqual(bytes::Load8(p + at), ' ');
    if (blanks != 0) return at + (63 - static_cast<std::size_t>(std::countl_zero(blanks))) / 8;
  }
  while (at > 0)
    if (p[--at] == ' ') return at;
  return size;
}

// Where the first blank of p[0, size) is, or size when there is none.
std::size_t FirstBlank(const char* p, std::size_t size) {
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    const std::uint64_t blanks = bytes::BytesEqual(bytes::Load8(p + at), ' ');
    if (blanks != 0) return at + static_cast<std::size_t>(std::countr_zero(blanks)) / 8;
  }
  while (at < size && p[at] != ' ') ++at;
  return at;
}

// What a result sentence forms where it joins `before`, a line of exactly 80 characters, directly
// to `line`: the word made of the last word of the one and the first of the other (its pieces
// before[tail, 80) and line[0, head)); no word, where the one ends or the other begins with a
// blank, or where the two characters either side of the join are no neighbours in any run
// (pairs): a run that lies across the join has them there; or any name, where a line is one word
// from end to end (it could carry a run further, through the next join).
enum class JoinGives { kNothing, kAnyName, kWord };
JoinGives JoinOf(const char* before, std::string_view line, const std::vector<std::uint64_t>& pairs,
                 std::size_t& tail, std::size_t& head) {
  if (before[79] == ' ' || line.empty() || line[0] == ' ') return JoinGives::kNothing;
  const std::size_t blank = LastBlank(before, 80);
  head = FirstBlank(line.data(), line.size());
  if (blank == 80 || (head == line.size() && line.size() == 80)) return JoinGives::kAnyName;
  // (The characters a, b are neighbours in some run: pairs has a bit for each such pair.)
  if (!OutlineWalk::JoinPairIn(pairs.data(), before[79], line[0])) return JoinGives::kNothing;
  tail = blank + 1;
  return JoinGives::kWord;
}

// The words that a result sentence made of these kept lines (line ends included) forms where it
// joins a line of exactly 80 characters directly to the next, each made of the last word of the
// one line and the first word of the next: a run of a name has no blank, so where the sentence
// holds one that no line holds, it lies in one of these. Only a word whose two characters either
// side of the join are neighbours in some run (pairs, see SegmentChoice::joinPairs_) is kept: a
// run that lies across the join has them there, and the one that lies in a line is found in it.
// They are written to the start of `words` with a blank between each two (no run spans a blank),
// and `size` is set to their length. False when a line is one word from end to end: it could
// carry a run further, through the next join, and the sentence may then hold any name.
bool JoinedWords(std::string_view kept, const std::vector<std::uint64_t>& pairs, std::string& words,
                 std::size_t& size) {
  const char* const data = kept.data();
  const std::size_t n = kept.size();
  // The words take no more than the lines and a blank a line: the buffer only ever grows.
  if (words.size() < 2 * n) words.resize(2 * n);
  char* out = words.data();
  platform::CarriageReturnScan crs(kept);
  std::size_t start = 0;      // of the line being read
  std::size_t previous = 0;   // of the line before it
  bool previousIs80 = false;  // that line is exactly 80 characters long
  bool none = true;           // no word is written yet
  while (start < n) {
    const std::size_t end = crs.Next();  // the line's CR, or the end of the lines
    if (previousIs80) {
      const char* const before = data + previous;
      const std::string_view line(data + start, end - start);
      std::size_t tail = 0, head = 0;
      switch (JoinOf(before, line, pairs, tail, head)) {
        case JoinGives::kNothing:
          break;
        case JoinGives::kAnyName:
          return false;
        case JoinGives::kWord:
          if (!none) *out++ = ' ';
          none = false;
          std::memcpy(out, before + tail, 80 - tail);
          out += 80 - tail;
          std::memcpy(out, line.data(), head);
          out += head;
          break;
      }
    }
    previousIs80 = end - start == 80;
    previous = start;
    if (end == n) break;
    start = end + 1;
    if (start < n && data[start] == '\n') ++start;
  }
  size = static_cast<std::size_t>(out - words.data());
  return true;
}

void AddJoinPairs(std::string_view run, std::vector<std::uint64_t>& pairs) {
  for (std::size_t k = 0; k + 1 < run.size(); ++k) {
    const unsigned pair = OutlineWalk::JoinPairBit(run[k], run[k + 1]);
    pairs[pair / 64] |= std::uint64_t{1} << (pair % 64);
  }
}

}  // namespace

std::string NoteRunOf(std::string_view noteKey) {
  std::vector<std::string_view> runs;
  for (std::size_t at = 0; at < noteKey.size();) {
    const std::size_t end = std::min(noteKey.find(' ', at), noteKey.size());
    if (end > at) runs.push_back(noteKey.substr(at, end - at));
    at = end + 1;
  }
  if (runs.empty()) return {};
  if (runs.size() > 1) runs.pop_back();
  std::string_view longest;
  for (const std::string_view run : runs)
    if (run.size() > longest.size()) longest = run;
  return std::string(longest);
}

SegmentChoice::SegmentChoice(std::string_view noteKey, std::vector<ChoiceEntry> entries)
    : entries_(std::move(entries)), noteKey_(noteKey), noteRun_(NoteRunOf(noteKey)) {
  const int count = static_cast<int>(entries_.size());
  platform::TextSearchBuilder wanted, joinRuns;
  // The note text is found by its run (NoteRunOf): a note in one line holds the run where the
  // text holds it first, and a note the game wrapped holds it in a line or across the join after
  // a line of 80 characters. Where the run is the whole text, the text is looked for itself.
  AddJoinPairs(noteRun_, joinPairs_);
  joinRuns.Add(noteRun_);
  if (noteRun_ == noteKey_) {
    Want(wanted, noteKey)->note = true;
  } else if (Want(wanted, noteRun_) != nullptr) {
    noteRunText_ = wanted.Add(noteRun_);
    for (std::size_t at = noteKey_.find(noteRun_); at != std::string::npos;
         at = noteKey_.find(noteRun_, at + 1))
      noteRunAt_.push_back(at);
  }
  // (A line end inside the note text: no line of the card files could hold it as it is.)
  if (noteKey_.find_first_of("\r\n") != std::string::npos) filters_ = false;
  for (int j = 0; j < count; ++j) {
    const auto& runs = entries_[j].runs;
    if (runs.empty()) continue;
    Want(wanted, runs.front())->longestRunOf.push_back(j);
    joinRuns.Add(runs.front());
    AddJoinPairs(runs.front(), joinPairs_);
  }
  for (int j = 0; j < count; ++j) {
    if (Wanted* w = Want(wanted, entries_[j].shortName)) w->shortName = true;
  }
  Want(wanted, "[BYE]")->bye = true;
  for (const ChoiceEntry& e : entries_)
    if (e.lookedFor && e.runs.empty()) filters_ = false;
  for (const ChoiceEntry& e : entries_)
    inLines_.textOf.push_back(e.shortName.empty() ? -1 : wanted.Add(e.shortName));
  wanted_ = wanted.Build();
  joinRuns_ = joinRuns.Build();
  inLines_.sizeOf = sizeOf_;
  // Where each entry's longest run lies in its text: the lines nearly always hold the whole
  // text around an occurrence of the run, and then they hold every run.
  longestAt_.assign(count, 0);
  for (int j = 0; j < count; ++j)
    if (!entries_[j].runs.empty()) longestAt_[j] = entries_[j].text.find(entries_[j].runs.front());
  for (const ChoiceEntry& e : entries_) {
    const std::string& t = e.text;
    // (A text of two halves around " and " may also be named by its halves swapped.)
    aroundTells_.push_back(t.find_first_of("\r\n") == std::string::npos &&
                           t.find(" and ") == std::string::npos);
  }
  for (const Wanted& w : why_) {
    kindOf_.push_back(
        static_cast<std::uint8_t>((w.note ? kNote : 0) | (w.shortName ? kShortName : 0) |
                                  (w.bye ? kBye : 0) | (w.longestRunOf.empty() ? 0 : kLongestRun)));
  }
  if (noteRunText_ >= 0) kindOf_[static_cast<std::size_t>(noteRunText_)] |= kNoteRun;
  if (count > kMostEntries) filters_ = false;
  for (int j = 0; j < std::min(count, kMostEntries); ++j)
    everyEntry_[j / 64] |= std::uint64_t{1} << (j % 64);
  testedIn_.assign(count, 0);
  found_.push_back({std::numeric_limits<std::size_t>::max(), 0});
  nextStart_ = found_[0].start;
}

SegmentChoice::Wanted* SegmentChoice::Want(platform::TextSearchBuilder& texts,
                                           std::string_view text) {
  const int t = texts.Add(text);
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
  if (filters_) wanted_.FindAll(fileBytes, found_);
  found_.push_back({std::numeric_limits<std::size_t>::max(), 0});
  next_ = 0;
  nextStart_ = found_[0].start;
}

bool SegmentChoice::NoteMayCrossLineAt(std::size_t at) const {
  const char* const b = fileBytes_.data();
  const std::size_t size = fileBytes_.size();
  const std::size_t runSize = noteRun_.size();
  if (at > 0 && b[at - 1] == '\r' && b[at] == '\n') return false;  // in a line end
  for (const std::size_t d : noteRunAt_) {
    // Back from the run towards the text's start, then on from it towards the text's end, as
    // long as the line goes on.
    bool agrees = true, crossesStart = false, crossesEnd = false;
    std::size_t p = at;
    for (std::size_t i = d; i > 0 && agrees; --i) {
      const char c = p > 0 ? b[p - 1] : '\0';
      if (c == '\r' || (c == '\n' && p >= 2 && b[p - 2] == '\r')) {
        crossesStart = true;
        break;
      }
      agrees = p > 0 && c == noteKey_[i - 1];
      --p;
    }
    std::size_t q = at + runSize;
    for (std::size_t i = d + runSize; i < noteKey_.size() && agrees; ++i, ++q) {
      if (q < size && b[q] == '\r') {
        crossesEnd = true;
        break;
      }
      agrees = q < size && b[q] == noteKey_[i];
    }
    if (agrees && (crossesStart || crossesEnd)) return true;
  }
  return false;
}

unsigned SegmentChoice::NoteAround(std::size_t at) const {
  const std::size_t lead = noteRunAt_.front();
  const bool whole =
      at >= lead && at - lead + noteKey_.size() <= fileBytes_.size() &&
      bytes::SameBytes(fileBytes_.data() + (at - lead), noteKey_.data(), noteKey_.size());
  // (A whole note around the run's first place in it crosses no line around that place.)
  if ((!whole || noteRunAt_.size() > 1) && NoteMayCrossLineAt(at)) return kNoteAcross;
  return whole ? unsigned{kNote} : 0u;
}

inline bool SegmentChoice::HoldsTextAround(std::string_view kept, int j, std::size_t at) const {
  const std::string& text = entries_[j].text;
  const std::size_t lead = longestAt_[j];
  return (at >= lead && text.size() <= kept.size() - (at - lead) &&
          bytes::SameBytes(kept.data() + (at - lead), text.data(), text.size())) ||
         HoldsTextAcrossLineEnds(kept, j, at);
}

bool SegmentChoice::HoldsTextAcrossLineEnds(std::string_view kept, int j, std::size_t at) const {
  const std::string& text = entries_[j].text;
  const char* const k = kept.data();
  const std::size_t n = kept.size();
  // What the sentence makes a blank of: a blank, a line end's CR and the one LF right after it.
  auto joins = [&](std::size_t p) {
    return k[p] == ' ' || k[p] == '\r' || (k[p] == '\n' && p > 0 && k[p - 1] == '\r');
  };
  const std::size_t lead = longestAt_[j];
  std::size_t p = at;  // the text before the run, back from it
  for (std::size_t i = lead; i-- > 0;) {
    if (text[i] == ' ') {
      if (p == 0 || !joins(p - 1)) return false;
      while (p > 0 && joins(p - 1)) --p;
    } else {
      if (p == 0 || k[p - 1] != text[i]) return false;
      --p;
    }
  }
  std::size_t q = at + entries_[j].runs.front().size();  // the text after it
  for (std::size_t i = lead + entries_[j].runs.front().size(); i < text.size(); ++i) {
    if (text[i] == ' ') {
      if (q >= n || !joins(q)) return false;
      while (q < n && joins(q)) ++q;
    } else {
      if (q >= n || k[q] != text[i]) return false;
      ++q;
    }
  }
  return true;
}

bool SegmentChoice::HoldsOtherRuns(std::string_view kept, int j) const {
  // The longest run is the one found; the others may lie anywhere in the lines.
  const std::vector<std::string>& runs = entries_[j].runs;
  for (std::size_t r = 1; r < runs.size(); ++r)
    if (kept.find(runs[r]) == std::string_view::npos) return false;
  return true;
}

SegmentChoice::Holds SegmentChoice::WhatItHolds(const SegmentOutline& outline) {
  const std::size_t begin = outline.keptBegin, end = outline.keptEnd;
  const std::string_view kept = fileBytes_.substr(begin, end - begin);
  Holds holds;
  PassOccurrencesBefore(begin);
  // What the occurrences that lie wholly in the lines are (one may start in the last line and
  // run on past its end into the next segment).
  unsigned seen = 0;
  std::size_t last = next_;
  for (; found_[last].start < end; ++last) {
    const platform::TextSearch::Occurrence& o = found_[last];
    seen |= o.start + sizeOf_[o.text] <= end ? kindOf_[o.text] : 0u;
  }
  // What the note's run stands in: the note text, or a note across lines (NoteAround).
  for (std::size_t f = next_; (seen & kNoteRun) != 0 && f < last; ++f) {
    const platform::TextSearch::Occurrence& o = found_[f];
    if (o.text == noteRunText_ && o.start + sizeOf_[o.text] <= end) seen |= NoteAround(o.start);
  }
  holds.notesAcrossLines = (seen & kNoteAcross) != 0;
  // Through a direct join an entry's longest run may lie across the join instead of in a line.
  // Only the runs across a join count here: a run in a line is an occurrence of the search, one
  // of those counted above, and its entry is tested with them. So too the note's run.
  bool acrossJoin = false, anyEntry = false;
  if (outline.directJoin) {
    anyEntry = !JoinedWords(kept, joinPairs_, joinedBytes_, joinedSize_);
    acrossJoin = anyEntry || (joinedSize_ != 0 && joinRuns_.AnyIn(JoinedWordsView()));
    if (acrossJoin && (anyEntry || JoinedWordsView().find(noteRun_) != std::string::npos))
      holds.notesAcrossLines = true;
  }
  holds.notes = (seen & kNote) != 0 || holds.notesAcrossLines;
  if ((seen & (kShortName | kLongestRun)) == 0 && !acrossJoin) return holds;
  const HeaderKind& k = KnownKindOf(kinds_, outline.header);
  holds.kind = &k;
  if (k.noMatch) return holds;
  const bool bye = (seen & kBye) != 0;
  if (anyEntry) {  // every entry may be named
    named_ = everyEntry_;
    holds.names = !bye;
    return holds;
  }
  // (Cleared every time: a test of whether any bit is set would be foreseen worse than the
  // clearing costs.)
  named_ = NamedBits{};
  if (++round_ == 0) {  // the rounds wrapped round: no entry is tested yet
    std::fill(testedIn_.begin(), testedIn_.end(), 0);
    round_ = 1;
  }
  // The entries whose runs all lie in the lines. Through a direct join the other runs may lie
  // across it as well: there the longest run alone tells. Each entry is tested once, however
  // often its longest run occurs.
  holds.names = (seen & kShortName) != 0 && k.eliminations;
  if ((seen & kLongestRun) != 0 && NameByLongestRuns(outline, last)) holds.names = true;
  if (acrossJoin && NameAcrossJoins()) holds.names = true;
  if (bye) holds.names = false;
  return holds;
}

bool SegmentChoice::NameByLongestRuns(const SegmentOutline& outline, std::size_t last) {
  const std::size_t begin = outline.keptBegin, end = outline.keptEnd;
  const std::string_view kept = fileBytes_.substr(begin, end - begin);
  bool namedSome = false;
  for (std::size_t f = next_; f < last; ++f) {
    const platform::TextSearch::Occurrence& o = found_[f];
    if ((kindOf_[o.text] & kLongestRun) == 0 || o.start + sizeOf_[o.text] > end) continue;
    for (const int j : why_[o.text].longestRunOf) {
      if (testedIn_[j] == round_) continue;
      bool named = outline.directJoin;
      if (!named) {
        named = HoldsTextAround(kept, j, o.start - begin);
        // Where the text is not around this occurrence, it may be around a later one; only an
        // entry whose text may stand elsewhere is tested once, for its other runs.
        if (!named && !aroundTells_[j]) {
          testedIn_[j] = round_;
          named = HoldsOtherRuns(kept, j);
        }
      }
      if (named) {
        testedIn_[j] = round_;
        Name(j);
        namedSome = true;
      }
    }
  }
  return namedSome;
}

bool SegmentChoice::NameAcrossJoins() {
  bool namedSome = false;
  const int count = static_cast<int>(entries_.size());
  for (int j = 0; j < count; ++j) {
    if (testedIn_[j] == round_ || entries_[j].runs.empty()) continue;
    if (JoinedWordsView().find(entries_[j].runs.front()) != std::string_view::npos) {
      Name(j);
      namedSome = true;
    }
  }
  return namedSome;
}

bool SegmentChoice::JoinMayName(std::string_view line, std::string_view next) {
  // (The segment holds no occurrence: no run lies in the line or the next, only across.)
  std::size_t tail = 0, head = 0;
  if (line.size() != 80) return false;
  switch (JoinOf(line.data(), next, joinPairs_, tail, head)) {
    case JoinGives::kNothing:
      return false;
    case JoinGives::kAnyName:
      return true;
    case JoinGives::kWord:
      break;
  }
  joinWord_.assign(line.substr(tail)).append(next.substr(0, head));
  return joinRuns_.AnyIn(joinWord_);  // (the note's run is one of them)
}

const ShortNamesInLines& SegmentChoice::ShortNamesIn(const SegmentOutline& outline) {
  inLines_.fileBytes = fileBytes_.data();
  inLines_.found.clear();
  for (std::size_t f = next_; found_[f].start < outline.keptEnd; ++f)
    if ((kindOf_[found_[f].text] & kShortName) != 0) inLines_.found.push_back(found_[f]);
  return inLines_;
}

}  // namespace kav::ratings
