// Head-to-head points between a title's champion and contenders, and their ranked list.
#include "ratings/rank_contenders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "database/roster.h"
#include "database/title_notes.h"
#include "platform/number_text.h"
#include "platform/text_search.h"
#include "ratings/name_mention.h"
#include "ratings/outline_walk.h"
#include "ratings/segment_choice.h"

namespace kav::ratings {

namespace {

using database::ContenderTable;

constexpr std::string_view kVacant = "vacant";

// 1-based position of needle in text, 0 when absent (an empty needle is never found).
int Find(std::string_view text, std::string_view needle) {
  if (needle.empty()) return 0;
  const auto at = platform::FindText(text, needle);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}
bool Contains(std::string_view text, std::string_view needle) {
  return platform::HasText(text, needle);
}

// How an entry is looked for in a result sentence.
struct EntrySearch {
  std::string name;       // full name, as the logs and the list show it
  std::string text;       // the name, or for a name with "(" the members listed inside it
  std::string swapped;    // the two halves of text around its first " and " exchanged, or empty
  std::string shortName;  // the roster's card name, empty for teams and "vacant"
  std::string logName;    // "log<j>.log"
  bool vacant = false;
  // The runs of text without blanks, each once, longest first: a sentence that holds text holds
  // each of them (see NameRuns). Empty for an entry that is never looked for.
  std::vector<std::string> runs;
  int textSlot = -1, swappedSlot = -1, shortSlot = -1;  // in the scorer's searches; -1: none
};

std::string SearchText(const std::string& name) {
  const auto open = name.find('(');
  if (open == std::string::npos) return name;
  const auto from = open + 1;
  const auto nextOpen = name.find('(', from);
  std::string text =
      name.substr(from, nextOpen == std::string::npos ? std::string::npos : nextOpen - from);
  while (!text.empty() && text.back() == ')') text.pop_back();
  return text;
}

std::vector<std::string> RunsOf(std::string_view text) {
  std::vector<std::string> runs;
  while (!text.empty()) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const auto end = std::min(text.find(' '), text.size());
    runs.emplace_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  // Each run once (a name of many repeated words has few runs), the longest first.
  std::sort(runs.begin(), runs.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
  return runs;
}

enum class Award { Draw, Win, Loss };

class Scorer {
 public:
  Scorer(platform::FileSystem& fs, database::Database& db, database::Title& title)
      : fs_(fs), table_(title.contenders), singles_(title.matchType == 1) {
    count_ = std::clamp(table_.count, 0, ContenderTable::kCapacity);
    entries_.resize(count_ + 1);
    platform::TextSearchBuilder names, shortNames;
    for (int j = 0; j <= count_; ++j) {
      EntrySearch& e = entries_[j];
      e.name = table_.entries[j].name.Str();
      e.vacant = e.name == kVacant;
      e.text = SearchText(e.name);
      const auto a = e.text.find(" and ");
      if (a != std::string::npos) e.swapped = e.text.substr(a + 5) + " and " + e.text.substr(0, a);
      const int w = database::FindWrestler(db, e.name);
      if (w > 0) e.shortName = db.wrestlers[w].shortName.Str();
      e.logName = "log" + std::to_string(j) + ".log";
      e.textSlot = e.vacant ? -1 : names.Add(e.text);
      e.swappedSlot = e.vacant || e.swapped.empty() ? -1 : names.Add(e.swapped);
      e.shortSlot = shortNames.Add(e.shortName);
      if (!e.vacant) e.runs = RunsOf(e.text);
    }
    names_ = names.Build();
    shortNames_ = shortNames.Build();
    pos_.resize(count_ + 1);
  }

  int Count() const { return count_; }
  const EntrySearch& Entry(int j) const { return entries_[j]; }

  // What the choice of segments needs of each entry. The runs of entry j's search text, longest
  // first, are empty when the entry is never looked for (vacant), never found (an empty text) or
  // made of blanks only. A result sentence that names the entry holds every run, and each run
  // lies inside one of the segment's lines as the file has it: the sentence joins its lines with
  // a blank and only ever drops blanks, except after a line of exactly 80 characters, which it
  // joins directly. The swapped form ("B and A" for "A and B") has the same runs.
  std::vector<ChoiceEntry> ChoiceEntries() const {
    std::vector<ChoiceEntry> choice;
    for (const EntrySearch& e : entries_)
      choice.push_back({e.runs, e.text, e.shortName, !e.vacant && !e.text.empty()});
    return choice;
  }

  // How many entries the sentence s names, each mention judged (VerifyNameMention); where two
  // or more, pos_ holds where each was found (0 for the others). named: as ScoreSentence has it.
  int MentionedEntries(const std::string& s, const NamedBits* named) {
    // The places found are needed only where two entries are found: the first waits in `first`
    // until a second one comes (nearly every sentence names one entry or none).
    int found = 0;
    int first = 0, firstAt = 0;
    // p: where entry j's text or its swapped form was found, 0 when not.
    auto mention = [&](int j, int p) {
      if (p > 0 && VerifyNameMention(fs_, log2_, s, static_cast<int>(entries_[j].text.size()), p)) {
        if (found == 0) {
          first = j;
          firstAt = p;
        } else {
          if (found == 1) {
            std::fill(pos_.begin(), pos_.end(), 0);
            pos_[first] = firstAt;
          }
          pos_[j] = p;
        }
        ++found;
      }
    };
    if (named == nullptr) {
      names_.FindFirst(s, hits_);
      for (int j = 0; j <= count_; ++j) {
        const EntrySearch& e = entries_[j];
        if (e.vacant) continue;
        int p = HitOf(e.textSlot);
        if (p == 0) p = HitOf(e.swappedSlot);
        mention(j, p);
      }
      return found;
    }
    // Most sentences may name only one or two of the entries: only their bits are read, in the
    // order of the entries.
    for (std::size_t w = 0; w < named->size(); ++w) {
      for (std::uint64_t bits = (*named)[w]; bits != 0; bits &= bits - 1) {
        const int j = static_cast<int>(w * 64) + std::countr_zero(bits);
        const EntrySearch& e = entries_[j];
        if (e.vacant) continue;
        int p = Find(s, e.text);
        if (p == 0) p = Find(s, e.swapped);
        mention(j, p);
      }
    }
    return found;
  }

  // pos_ by entry: where the when-clause names it by its short name, each mention judged.
  void PlaceShortNamesIn(const std::string& clause) {
    shortNames_.FindFirst(clause, hits_);
    for (int j = 0; j <= count_; ++j) {
      const std::string& shortName = entries_[j].shortName;
      int p = HitOf(entries_[j].shortSlot);
      if (p > 0 && !VerifyNameMention(fs_, log2_, clause, static_cast<int>(shortName.size()), p))
        p = 0;
      pos_[j] = p;
    }
  }

  // Stage one: the result sentence decides the match between the entries it names.
  // named: the entries that s may name, as bits by entry (SegmentChoice::Named), or null for all;
  // s cannot hold the others, and they are not looked for.
  // segmentOf(): the segment read in full, for the logs of the awards; asked for only when the
  // sentence gives one.
  template <typename SegmentOf>
  void ScoreSentence(SegmentOf&& segmentOf, std::string& s, const NamedBits* named) {
    if (MentionedEntries(s, named) < 2) return;

    int q = 3;
    if (Contains(s, " disqualification") || Contains(s, " countout")) q = 2;
    if (Contains(s, " with the ") || Contains(s, " submit to the ")) q = 4;

    std::string clause;
    const auto when = platform::FindText(s, " when ");
    if (when != std::string::npos && !Contains(s, " passed out ")) {
      clause = s.substr(when);
      s.erase(when);
    }

    const std::string* verbText = &s;
    if (singles_ && !clause.empty()) {
      // On a singles title the when-clause names who won the fall, by short names.
      PlaceShortNamesIn(clause);
      verbText = &clause;
    }
    const int r = FirstVerb(*verbText, {" pinned ", " defeated ", " made ", " beat "});

    if (Contains(s, " battled ") || Contains(s, " drew ")) {
      ForFoundPairs([&](int j, int k) { Score(j, k, Award::Draw, 1, segmentOf(), {}, nullptr); });
      return;
    }
    if (r > 0) {
      ForFoundPairs([&](int j, int k) {
        if (!Decide(j, k, r, q, segmentOf(), {}, nullptr)) {
          const platform::NumberText a(pos_[j]), b(pos_[k]), c(r);
          fs_.AppendLogLinePieces(MainLog(), {"flags:  ", a, " ", b, " ", c});
        }
      });
      return;
    }
    NotHandled(s);
  }

  // Both stages for a segment read in full, as its header's kind asks (sentence: working space).
  void ScoreSegment(const database::CardSegment& segment, const HeaderKind& kind,
                    const NamedBits* named, const ShortNamesInLines* shortNames,
                    database::ResultSentenceText& sentence) {
    if (kind.noMatch) return;
    database::ResultSentence(segment.LineViews(), sentence);
    const bool toldAsEliminations =
        kind.series && Contains(segment.LineView(sentence.next), "  x ");
    if (kind.sentenceOnly && !toldAsEliminations)
      ScoreSentence([&]() -> const database::CardSegment& { return segment; }, sentence.text,
                    named);
    if (kind.eliminations) ScoreEliminations(segment, sentence.text, sentence.next, shortNames);
  }

  // Stage two: one elimination per line, the wrestlers named by their short names.
  // names: where the card file's search found the short names in the segment's lines, or null
  // to look for them in each line.
  void ScoreEliminations(const database::CardSegment& segment, const std::string& s, int from,
                         const ShortNamesInLines* names) {
    std::size_t next = 0;  // the first of names->found not before the line
    for (int i = from; i <= segment.keptCount; ++i) {
      const std::string_view line = segment.LineView(i);
      int found = 0;
      if (names == nullptr) {
        shortNames_.FindFirst(line, hits_);
        for (int j = 0; j <= count_; ++j) {
          pos_[j] = HitOf(entries_[j].shortSlot);
          if (pos_[j] > 0) ++found;
        }
      } else {
        // Nearly every line names none of the entries: those are passed over at once.
        if (line.empty()) continue;
        const auto begin = static_cast<std::size_t>(line.data() - names->fileBytes);
        const std::size_t end = begin + line.size();
        const auto& at = names->found;
        while (next < at.size() && at[next].start < begin) ++next;
        if (next == at.size() || at[next].start >= end) continue;
        // Each entry takes the first of its short name's occurrences that lies wholly in the
        // line: the line's occurrences (nearly always one) are read once, in order.
        std::fill(pos_.begin(), pos_.end(), 0);
        const int* const textOf = names->textOf.data();
        for (std::size_t f = next; f < at.size() && at[f].start < end; ++f) {
          const int text = at[f].text;
          if (at[f].start + names->sizeOf[text] > end) continue;
          const int p = static_cast<int>(at[f].start - begin) + 1;
          for (int j = 0; j <= count_; ++j) {
            if (textOf[j] == text && pos_[j] == 0) {
              pos_[j] = p;
              ++found;
            }
          }
        }
      }
      if (found > 2) {
        fs_.AppendLogLines(MainLog(), {line});
        continue;
      }
      if (found < 2) continue;

      int q = 3;
      if (Contains(line, " disqualification") || Contains(line, " countout") ||
          Contains(line, " threw out")) {
        q = 2;
      }
      if (Contains(line, " via the ") || Contains(line, " after the ")) q = 4;
      const int r = FirstVerb(line, {" threw out ", " defeated ", " beat "});
      if (Contains(line, " double pin ") || Contains(line, " double countout ") ||
          Contains(line, " double disqualification ") || Contains(line, " no contest ")) {
        ForFoundPairs([&](int j, int k) { Score(j, k, Award::Draw, 1, segment, s, &line); });
      } else if (r > 0) {
        ForFoundPairs([&](int j, int k) { Decide(j, k, r, q, segment, s, &line); });
      } else {
        NotHandled(s);
      }
    }
  }

 private:
  using LogHandle = platform::FileSystem::LogHandle;

  // The logs' buffers, each found on its first line: the old logs are deleted after the scorer
  // is made, and a name is resolved as it is when its first line is written.
  LogHandle MainLog() { return mainLog_ != nullptr ? mainLog_ : (mainLog_ = fs_.Log("log.txt")); }
  LogHandle EntryLog(int j) {
    LogHandle& log = entryLogs_[j];
    if (log == nullptr) log = fs_.Log(entries_[j].logName);
    return log;
  }

  static int FirstVerb(std::string_view text, std::initializer_list<std::string_view> verbs) {
    for (std::string_view verb : verbs) {
      if (const int p = Find(text, verb)) return p;
    }
    return 0;
  }

  template <typename F>
  void ForFoundPairs(F&& f) {
    for (int j = 0; j <= count_; ++j) {
      if (pos_[j] == 0) continue;
      for (int k = 0; k <= count_; ++k) {
        if (k != j && pos_[k] > 0) f(j, k);
      }
    }
  }

  // A win or a loss for j against k by the side of the verb each stands on; false when both
  // stand on the same side.
  bool Decide(int j, int k, int r, int q, const database::CardSegment& segment, std::string_view s,
              const std::string_view* line) {
    const int points = (j == 0 || k == 0 ? 2 : 1) * q;
    if (pos_[j] < r && r < pos_[k]) {
      Score(j, k, Award::Win, points, segment, s, line);
      return true;
    }
    if (pos_[k] < r && r < pos_[j]) {
      Score(j, k, Award::Loss, points, segment, s, line);
      return true;
    }
    return false;
  }

  // Changes column j against k and explains it in j's log: the segment's lines for a result
  // sentence (stage one), or the sentence and the elimination line (stage two).
  void Score(int j, int k, Award award, int points, const database::CardSegment& segment,
             std::string_view s, const std::string_view* line) {
    table_.Cell(k, j) += award == Award::Loss ? -points : points;
    const LogHandle log = EntryLog(j);
    const std::string_view against = entries_[k].name;
    const std::string_view name = entries_[j].name;
    if (award == Award::Draw) {
      fs_.AppendLogLinePieces(log, {"Logging 1 point for ", name, " against ", against, " for:"});
    } else {
      const platform::NumberText number(points);
      fs_.AppendLogLinePieces(log, {award == Award::Loss ? "Logging -" : "Logging ", number,
                                    " points for ", name, " against ", against, " for:"});
    }
    if (line == nullptr) {
      fs_.AppendLogLines(log, segment.LineViews());
      fs_.AppendLogLines(log, {std::string_view()});
    } else {
      fs_.AppendLogLines(log, {s, *line, std::string_view()});
    }
  }

  void NotHandled(const std::string& s) {
    fs_.AppendLogLinePieces(MainLog(), {"Not handled: ", s});
    fs_.AppendLogLines(MainLog(), {std::string_view()});
  }

  platform::FileSystem& fs_;
  ContenderTable& table_;
  bool singles_;
  int count_ = 0;
  std::vector<EntrySearch> entries_;
  platform::TextSearch names_;              // every entry's search text and its swapped form
  platform::TextSearch shortNames_;         // every entry's short name
  platform::TextSearch::FirstPlaces hits_;  // of the last search
  // Where the last search found text number `text` first, plus one; 0 when not.
  int HitOf(int text) const { return text < 0 ? 0 : hits_.at[static_cast<std::size_t>(text)]; }
  std::vector<int> pos_;
  LogHandle mainLog_ = nullptr, log2_ = nullptr;
  std::array<LogHandle, ContenderTable::kCapacity + 1> entryLogs_{};
};

// The entry whose log is the file `name` ("log<entry>.log", as the scoring names it), for an
// entry of 0..count; -1 for any other name.
int EntryOfLog(std::string_view name, int count) {
  if (!name.starts_with("log") || !name.ends_with(".log")) return -1;
  const std::string_view digits = name.substr(3, name.size() - 7);
  if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return -1;
  int entry = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    entry = entry * 10 + (c - '0');
  }
  return entry <= count ? entry : -1;
}

// The old logs go: every "log?.log", "log??.log" and log100.log. Those that this ranking's
// entries write (nearly all of them, run after run) are not deleted but started anew, their
// lines written over the old ones; the ones that get no line are deleted at the end
// (EndContenderLogs). folderFiles: the names of the working folder's files, as listed.
std::vector<std::string> StartContenderLogs(platform::FileSystem& fs,
                                            std::span<const std::string> folderFiles, int count) {
  std::vector<std::string> anew;
  // Contender 100 writes log100.log: it goes too, or it would grow from one run to the next.
  // It goes first, while the folder's entries that the listing read still serve to find it
  // (each deletion makes the folder be read again); the names below are other files, with one
  // or two characters after "log".
  fs.Delete("log100.log");
  for (const std::string& name : folderFiles) {
    if (!platform::WildcardMatch("log??.log", name) && !platform::WildcardMatch("log?.log", name))
      continue;
    if (EntryOfLog(name, count) >= 0) {
      fs.StartLogAnew(name);
      anew.push_back(name);
    } else {
      fs.Delete(name);
    }
  }
  return anew;
}

void EndContenderLogs(platform::FileSystem& fs, std::span<const std::string> anew) {
  for (const std::string& name : anew) fs.EndLogAnew(name);
}

// The title's matches of a segment: one per line from the note boundary on that holds the note
// text, with the notes that the game wrapped joined (line 0, when the boundary is 0, reads as
// the empty line). joinedNotes: working space.
void ListTitleMatches(const database::CardSegment& segment, std::string_view noteKey,
                      std::vector<std::string>& joinedNotes,
                      std::vector<database::TitleMatch>& matches) {
  int count = 0;
  if (database::JoinTitleNotes(segment.LineViews(), segment.noteBoundary, joinedNotes)) {
    for (const std::string& line : joinedNotes) count += Contains(line, noteKey);
  } else {
    for (int i = segment.noteBoundary; i <= segment.keptCount; ++i)
      count += Contains(segment.LineView(i), noteKey);
  }
  for (; count > 0; --count) matches.push_back({segment.fileName, segment.position});
}

std::string_view KeptBytesOf(const OutlineWalk& archive, const SegmentOutline& outline) {
  return archive.FileBytes().substr(outline.keptBegin, outline.keptEnd - outline.keptBegin);
}

std::string NoteKeyOf(const database::Title& title) { return title.displayName.Str() + ".)"; }

}  // namespace

ContenderSearch ContenderSearchOf(platform::FileSystem& fs, database::Database& db,
                                  int titleIndex) {
  if (titleIndex < 1 || titleIndex > db.TitleCount()) return {};
  database::Title& title = db.titles[titleIndex];
  return {NoteKeyOf(title), Scorer(fs, db, title).ChoiceEntries()};
}

std::string ContenderLine(std::string_view name, int total) {
  return std::string(name) + " (" + (total >= 0 ? "+" : "") + std::to_string(total) + ")";
}

namespace {

// The segments of the archive that may count for these names, one after another: each card file
// is searched once for what a segment must hold to count (SegmentChoice), and the segments that
// hold none of it are passed over in outline, never read.
class SegmentsThatMayCount {
 public:
  SegmentsThatMayCount(OutlineWalk& archive, SegmentChoice& choice)
      : archive_(archive),
        choice_(choice),
        filtered_(choice.Filters()),
        joinMayName_{[&choice](std::string_view line, std::string_view next) {
                       return choice.JoinMayName(line, next);
                     },
                     choice.JoinPairs()} {}

  // The next such segment and what it may hold (everything when the choice cannot filter); null
  // after the last.
  const SegmentOutline* Next(SegmentChoice::Holds& holds) {
    while (const SegmentOutline* outline = NextReaching()) {
      if (!filtered_) {
        holds = {true, true};
        return outline;
      }
      if (!choice_.MayHoldAnything(*outline)) continue;
      holds = choice_.WhatItHolds(*outline);
      if (holds.notes || holds.names) return outline;
    }
    return nullptr;
  }

 private:
  // The next segment that reaches the next occurrence in its card file, or that joins lines
  // where a name may lie across the join; the others hold nothing.
  const SegmentOutline* NextReaching() {
    while (true) {
      if (inCard_) {
        if (const SegmentOutline* outline =
                archive_.NextOutlineReaching(filtered_ ? choice_.NextOccurrence(walked_) : 0,
                                             filtered_ ? &joinMayName_ : nullptr)) {
          walked_ = outline->keptEnd;
          return outline;
        }
      }
      if (!archive_.NextCard()) return nullptr;
      inCard_ = true;
      if ((archive_.CardNumber() - 1) % database::kCardsPerFile == 0) {  // a new card file
        choice_.SearchFile(archive_.FileBytes());
        walked_ = 0;
      }
    }
  }

  OutlineWalk& archive_;
  SegmentChoice& choice_;
  const bool filtered_;
  const OutlineWalk::JoinTest joinMayName_;
  bool inCard_ = false;
  std::size_t walked_ = 0;  // where in the card file the last segment handed out ends
};

// Each entry's total of its column of the table, and the entries by total, highest first; equal
// totals keep the order in which the contenders were added.
std::vector<std::int32_t> OrderByTotals(ContenderTable& table, int count) {
  for (int j = 0; j <= count; ++j) {
    int total = 0;
    for (int k = 0; k <= count; ++k) total += table.Cell(k, j);
    table.entries[j].total = total;
  }
  std::vector<std::int32_t> order(count);
  for (int p = 0; p < count; ++p) order[p] = p + 1;
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return table.entries[a].total > table.entries[b].total; });
  return order;
}

}  // namespace

std::vector<std::string> RankContenders(platform::FileSystem& fs, database::Database& db,
                                        int titleIndex, RatingsState& state) {
  if (titleIndex < 1 || titleIndex > db.TitleCount()) return {};
  database::Title& title = db.titles[titleIndex];
  Scorer scorer(fs, db, title);

  // One listing of the folder for the card files and the old logs.
  const std::vector<std::string> folderFiles = fs.List("*.*");
  OutlineWalk archive(fs, folderFiles);
  const std::vector<std::string> logsAnew = StartContenderLogs(fs, folderFiles, scorer.Count());
  std::fill(title.contenders.headToHead.begin(), title.contenders.headToHead.end(), 0);
  title.matches.clear();

  const std::string noteKey = NoteKeyOf(title);
  SegmentChoice choice(noteKey, scorer.ChoiceEntries());
  const bool filtered = choice.Filters();
  database::ResultSentenceText sentence;
  std::vector<std::string> joinedNotes;
  SegmentsThatMayCount segments(archive, choice);
  SegmentChoice::Holds holds;
  while (const SegmentOutline* outline = segments.Next(holds)) {
    if (!holds.names) {
      // Only the title's notes count here: the lines are looked at where they lie, not read
      // (unless a note may lie across lines).
      for (int n = archive.OutlinedNoteLinesHolding(noteKey, holds.notesAcrossLines); n > 0; --n)
        title.matches.push_back({archive.FileName(), outline->position});
      continue;
    }
    if (!holds.notes && holds.kind != nullptr && !holds.kind->eliminations) {
      // A match told by its result sentence alone: the sentence is cut straight from the bytes,
      // and the segment is read in full only for the logs of an award.
      if (!holds.kind->sentenceOnly) continue;  // neither stage runs
      database::ResultSentence(KeptBytesOf(archive, *outline), outline->keptCount, sentence);
      const database::CardSegment* read = nullptr;
      scorer.ScoreSentence(
          [&]() -> const database::CardSegment& {
            if (read == nullptr) read = &archive.ReadOutlined();
            return *read;
          },
          sentence.text, &choice.Named());
      continue;
    }
    const database::CardSegment& segment = archive.ReadOutlined();
    if (holds.notes) ListTitleMatches(segment, noteKey, joinedNotes, title.matches);
    if (segment.bye) continue;
    const HeaderKind& kind = holds.kind != nullptr ? *holds.kind : choice.KindOf(segment.header);
    scorer.ScoreSegment(segment, kind, filtered ? &choice.Named() : nullptr,
                        filtered ? &choice.ShortNamesIn(*outline) : nullptr, sentence);
  }
  EndContenderLogs(fs, logsAnew);

  const std::vector<std::int32_t> order = OrderByTotals(title.contenders, scorer.Count());
  state.contenderOrder.assign(1, 0);
  state.contenderOrder.insert(state.contenderOrder.end(), order.begin(), order.end());
  std::vector<std::string> lines;
  lines.reserve(order.size());
  for (int entry : order)
    lines.push_back(ContenderLine(scorer.Entry(entry).name, title.contenders.entries[entry].total));
  return lines;
}

}  // namespace kav::ratings
