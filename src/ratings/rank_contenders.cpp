#include "ratings/rank_contenders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>

#include "database/roster.h"
#include "platform/byte_words.h"
#include "ratings/card_archive.h"
#include "ratings/first_occurrences.h"
#include "ratings/name_mention.h"
#include "ratings/text_find.h"
#include "ratings/text_occurrences.h"
#include "ratings/text_set_search.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KAV_JOIN_SSE2 1
#endif

namespace kav::ratings {

namespace {

namespace bytes = platform::bytes;

using database::ContenderTable;

constexpr std::string_view kVacant = "vacant";

// 1-based position of needle in text, 0 when absent (an empty needle is never found).
int Find(std::string_view text, std::string_view needle) {
  if (needle.empty()) return 0;
  const auto at = FindText(text, needle);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}
bool Contains(std::string_view text, std::string_view needle) { return ContainsText(text, needle); }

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
  int textSlot = -1, swappedSlot = -1, shortSlot = -1;  // in the scorer's FirstOccurrences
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

// Where the search of a card file found the entries' short names in one segment's lines: each
// elimination line then takes its entries from there instead of searching itself.
struct ShortNamesInLines {
  const char* fileBytes = nullptr;  // the card file's bytes, which the lines point into
  std::vector<TextOccurrences::Occurrence> found;  // of short names, by start, in the lines
  std::vector<int> textOf;                         // by entry: its short name's text, or -1
  std::vector<std::size_t> sizeOf;                 // by text: its size
};

enum class Award { Draw, Win, Loss };

class Scorer {
 public:
  Scorer(platform::FileSystem& fs, database::Database& db, database::Title& title)
      : fs_(fs), table_(title.contenders), singles_(title.matchType == 1) {
    count_ = std::clamp(table_.count, 0, ContenderTable::kCapacity);
    entries_.resize(count_ + 1);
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
      e.textSlot = e.vacant ? -1 : names_.Add(e.text);
      e.swappedSlot = e.vacant || e.swapped.empty() ? -1 : names_.Add(e.swapped);
      e.shortSlot = shortNames_.Add(e.shortName);
      if (!e.vacant) e.runs = RunsOf(e.text);
    }
    pos_.resize(count_ + 1);
  }

  int Count() const { return count_; }
  const EntrySearch& Entry(int j) const { return entries_[j]; }

  // The runs of entry j's search text, longest first; empty when the entry is never looked for
  // (vacant), never found (an empty text) or made of blanks only. A result sentence that names
  // the entry holds every run, and each run lies inside one of the segment's lines as the file
  // has it: the sentence joins its lines with a blank and only ever drops blanks, except after a
  // line of exactly 80 characters, which it joins directly. The swapped form ("B and A" for
  // "A and B") has the same runs.
  const std::vector<std::string>& NameRuns(int j) const { return entries_[j].runs; }
  // False when an entry that is looked for has no run (its text is blanks only): it cannot be
  // told from the lines whether a sentence holds it.
  bool EveryNameHasRuns() const {
    for (const EntrySearch& e : entries_)
      if (!e.vacant && !e.text.empty() && e.runs.empty()) return false;
    return true;
  }

  // Stage one: the result sentence decides the match between the entries it names.
  // named: the entries that s may name, by entry, or null for all; s cannot hold the others, and
  // they are not looked for.
  // segmentOf(): the segment read in full, for the logs of the awards; asked for only when the
  // sentence gives one.
  template <typename SegmentOf>
  void ScoreSentence(SegmentOf&& segmentOf, std::string& s, const std::vector<char>* named) {
    int found = 0;
    if (named == nullptr) names_.Find(s, hits_);
    for (int j = 0; j <= count_; ++j) {
      const EntrySearch& e = entries_[j];
      int p = 0;
      if (!e.vacant && (named == nullptr || (*named)[j])) {
        if (named == nullptr) {
          p = hits_[e.textSlot];
          if (p == 0 && e.swappedSlot >= 0) p = hits_[e.swappedSlot];
        } else {
          p = Find(s, e.text);
          if (p == 0) p = Find(s, e.swapped);
        }
        if (p > 0 && !VerifyNameMention(fs_, s, static_cast<int>(e.text.size()), p)) p = 0;
      }
      pos_[j] = p;
      if (p > 0) ++found;
    }
    if (found < 2) return;

    int q = 3;
    if (Contains(s, " disqualification") || Contains(s, " countout")) q = 2;
    if (Contains(s, " with the ") || Contains(s, " submit to the ")) q = 4;

    std::string clause;
    const auto when = FindText(s, " when ");
    if (when != std::string::npos && !Contains(s, " passed out ")) {
      clause = s.substr(when);
      s.erase(when);
    }

    const std::string* verbText = &s;
    if (singles_ && !clause.empty()) {
      // On a singles title the when-clause names who won the fall, by short names.
      shortNames_.Find(clause, hits_);
      for (int j = 0; j <= count_; ++j) {
        const std::string& shortName = entries_[j].shortName;
        int p = hits_[entries_[j].shortSlot];
        if (p > 0 && !VerifyNameMention(fs_, clause, static_cast<int>(shortName.size()), p)) p = 0;
        pos_[j] = p;
      }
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
          fs_.AppendLogLine("flags:  " + std::to_string(pos_[j]) + " " + std::to_string(pos_[k]) +
                            " " + std::to_string(r));
        }
      });
      return;
    }
    NotHandled(s);
  }

  // Stage two: one elimination per line, the wrestlers named by their short names.
  // names: where the card file's search found the short names in the segment's lines, or null
  // to look for them in each line.
  void ScoreEliminations(const CardSegment& segment, const std::string& s, int from,
                         const ShortNamesInLines* names) {
    std::size_t next = 0;  // the first of names->found not before the line
    for (int i = from; i <= segment.keptCount; ++i) {
      const std::string_view line = segment.LineView(i);
      int found = 0;
      if (names == nullptr) {
        shortNames_.Find(line, hits_);
        for (int j = 0; j <= count_; ++j) {
          pos_[j] = hits_[entries_[j].shortSlot];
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
        for (int j = 0; j <= count_; ++j) {
          pos_[j] = 0;
          const int text = names->textOf[j];
          if (text < 0) continue;
          for (std::size_t f = next; f < at.size() && at[f].start < end; ++f) {
            if (at[f].text == text && at[f].start + names->sizeOf[text] <= end) {
              pos_[j] = static_cast<int>(at[f].start - begin) + 1;
              ++found;
              break;
            }
          }
        }
      }
      if (found > 2) {
        fs_.AppendLogLine(line);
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
  bool Decide(int j, int k, int r, int q, const CardSegment& segment, std::string_view s,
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
  void Score(int j, int k, Award award, int points, const CardSegment& segment, std::string_view s,
             const std::string_view* line) {
    table_.Cell(k, j) += award == Award::Loss ? -points : points;
    const std::string& log = entries_[j].logName;
    const std::string who = entries_[j].name + " against " + entries_[k].name + " for:";
    switch (award) {
      case Award::Draw:
        fs_.AppendLogLine("Logging 1 point for " + who, log);
        break;
      case Award::Win:
        fs_.AppendLogLine("Logging " + std::to_string(points) + " points for " + who, log);
        break;
      case Award::Loss:
        fs_.AppendLogLine("Logging -" + std::to_string(points) + " points for " + who, log);
        break;
    }
    if (line == nullptr) {
      for (const std::string_view text : segment.LineViews()) fs_.AppendLogLine(text, log);
    } else {
      fs_.AppendLogLine(s, log);
      fs_.AppendLogLine(*line, log);
    }
    fs_.AppendLogLine("", log);
  }

  void NotHandled(const std::string& s) {
    fs_.AppendLogLine("Not handled: " + s);
    fs_.AppendLogLine("");
  }

  platform::FileSystem& fs_;
  ContenderTable& table_;
  bool singles_;
  int count_ = 0;
  std::vector<EntrySearch> entries_;
  FirstOccurrences names_;       // every entry's search text and its swapped form
  FirstOccurrences shortNames_;  // every entry's short name
  std::vector<int> hits_;
  std::vector<int> pos_;
};

// What a segment's header says about it; headers repeat from card to card, so each distinct
// header is read once per walk.
struct HeaderKind {
  bool noMatch = false;       // "Interview" or "Announcement"
  bool series = false;        // "Four Corners" or "Triangle"
  bool sentenceOnly = false;  // neither "Royal" nor "Elimination"
  bool eliminations = false;  // "Elimination Match", "Royal", "Four Corners" or "Triangle"
};

HeaderKind KindOf(std::string_view header) {
  HeaderKind k;
  k.noMatch = Contains(header, "Interview") || Contains(header, "Announcement");
  k.series = Contains(header, "Four Corners") || Contains(header, "Triangle");
  const bool royal = Contains(header, "Royal");
  k.sentenceOnly = !royal && !Contains(header, "Elimination");
  k.eliminations = Contains(header, "Elimination Match") || royal || k.series;
  return k;
}

// The kind of every header met in a walk, looked up by the header's length first: the archive
// has few distinct headers, and they seldom share a length. Each is told from the others of its
// length by its first and last eight bytes, which for a header of up to 16 bytes are all of it.
class HeaderKinds {
 public:
  const HeaderKind& Of(std::string_view header) {
    const std::size_t bucket = std::min(header.size(), kBuckets - 1);
    const std::uint64_t head = Edge(header, 0), tail = Edge(header, header.size() - 8);
    for (const Known* known : byLength_[bucket]) {
      if (known->head == head && known->tail == tail &&
          (header.size() <= 16 || known->text == header))
        return known->kind;
    }
    known_.push_back({std::string(header), head, tail, KindOf(header)});
    byLength_[bucket].push_back(&known_.back());
    return known_.back().kind;
  }

 private:
  // Eight bytes of the header from `at` (clamped to its start), or all of a shorter one.
  static std::uint64_t Edge(std::string_view header, std::size_t at) {
    std::uint64_t word = 0;
    if (header.size() >= 8) {
      std::memcpy(&word, header.data() + std::min(at, header.size() - 8), 8);
    } else {
      std::memcpy(&word, header.data(), header.size());
    }
    return word;
  }

  struct Known {
    std::string text;
    std::uint64_t head, tail;
    HeaderKind kind;
  };
  static constexpr std::size_t kBuckets = 128;
  std::array<std::vector<const Known*>, kBuckets> byLength_;
  std::deque<Known> known_;  // stays put as it grows
};

// folderFiles: the names of the working folder's files, as listed.
void DeleteContenderLogs(platform::FileSystem& fs, std::span<const std::string> folderFiles) {
  // Contender 100 writes log100.log: it goes too, or it would grow from one run to the next.
  // It goes first, while the folder's entries that the listing read still serve to find it
  // (each deletion makes the folder be read again); the names below are other files, with one
  // or two characters after "log".
  fs.Delete("log100.log");
  for (const std::string& name : folderFiles) {
    if (platform::WildcardMatch("log??.log", name) || platform::WildcardMatch("log?.log", name))
      fs.Delete(name);
  }
}

std::string_view KeptBytesOf(const CardArchiveReader& archive, const SegmentOutline& outline) {
  return archive.FileBytes().substr(outline.keptBegin, outline.keptEnd - outline.keptBegin);
}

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

std::string ContenderLine(std::string_view name, int total) {
  return std::string(name) + " (" + (total >= 0 ? "+" : "") + std::to_string(total) + ")";
}

std::vector<std::string> RankContenders(platform::FileSystem& fs, database::Database& db,
                                        int titleIndex, RatingsState& state) {
  if (titleIndex < 1 || titleIndex > db.TitleCount()) return {};
  database::Title& title = db.titles[titleIndex];
  Scorer scorer(fs, db, title);

  // One listing of the folder for the card files and the old logs.
  const std::vector<std::string> folderFiles = fs.List("*.*");
  CardArchiveReader archive(fs, folderFiles);
  DeleteContenderLogs(fs, folderFiles);
  std::fill(title.contenders.headToHead.begin(), title.contenders.headToHead.end(), 0);
  title.matches.clear();

  const std::string noteKey = title.displayName.Str() + ".)";
  HeaderKinds kinds;
  ResultSentenceText sentence;

  auto listMatches = [&](const CardSegment& segment) {
    for (int i = segment.noteBoundary; i <= segment.keptCount; ++i) {
      if (Contains(segment.LineView(i), noteKey)) {
        title.matches.push_back({segment.fileName, segment.position});
      }
    }
  };
  // kind: what the segment's header says, when the walk has looked it up already.
  auto score = [&](const CardSegment& segment, const std::vector<char>* named,
                   const HeaderKind* kind, const ShortNamesInLines* shortNames) {
    if (segment.bye) return;
    const HeaderKind& k = kind != nullptr ? *kind : kinds.Of(segment.header);
    if (k.noMatch) return;

    ResultSentence(segment.LineViews(), sentence);
    const bool toldAsEliminations = k.series && Contains(segment.LineView(sentence.next), "  x ");
    if (k.sentenceOnly && !toldAsEliminations)
      scorer.ScoreSentence([&]() -> const CardSegment& { return segment; }, sentence.text, named);
    if (k.eliminations) scorer.ScoreEliminations(segment, sentence.text, sentence.next, shortNames);
  };

  // Nearly every segment of the archive neither notes the title nor names an entry, and such a
  // segment changes nothing: no match is listed, no point is given and no log line is written.
  // So each card file is searched once for what a segment must hold to count, and only the
  // segments that hold it are read in full; the others are passed over in outline:
  // - the note text, for the title matches;
  // - each entry's longest name run, and then all of its runs, for stage one (see NameRuns);
  //   the longest run may also lie across a direct join of the sentence (JoinedWords);
  // - each short name, for stage two, in a segment whose header asks for it;
  // - "[BYE]", for a segment that scores nothing.
  struct Wanted {
    bool note = false;
    bool shortName = false;
    bool bye = false;
    std::vector<int> longestRunOf;  // the entries whose longest run this is
  };
  TextOccurrences wanted;
  std::vector<Wanted> why;
  std::vector<std::size_t> sizeOf;  // of each text looked for
  auto want = [&](std::string_view text) -> Wanted* {
    const int t = wanted.Add(text);
    if (t < 0) return nullptr;
    if (static_cast<std::size_t>(t) >= why.size()) {
      why.resize(t + 1);
      sizeOf.resize(t + 1);
    }
    sizeOf[t] = text.size();
    return &why[t];
  };
  // The longest run of every entry: a sentence that names an entry holds it, either within one
  // of the lines (an occurrence found by the search) or across a direct join.
  TextSetSearch joinRuns;
  want(noteKey)->note = true;
  for (int j = 0; j <= scorer.Count(); ++j) {
    const auto& runs = scorer.NameRuns(j);
    if (runs.empty()) continue;
    want(runs.front())->longestRunOf.push_back(j);
    joinRuns.Add(runs.front());
  }
  for (int j = 0; j <= scorer.Count(); ++j) {
    if (Wanted* w = want(scorer.Entry(j).shortName)) w->shortName = true;
  }
  want("[BYE]")->bye = true;
  const bool filtered = scorer.EveryNameHasRuns();
  ShortNamesInLines inLines;
  for (int j = 0; j <= scorer.Count(); ++j) {
    const std::string& shortName = scorer.Entry(j).shortName;
    inLines.textOf.push_back(shortName.empty() ? -1 : wanted.Add(shortName));
  }
  inLines.sizeOf = sizeOf;

  // Where each entry's longest run lies in its search text: the lines nearly always hold the
  // whole text around an occurrence of the run, and then they hold every run.
  std::vector<std::size_t> longestAt(scorer.Count() + 1, 0);
  for (int j = 0; j <= scorer.Count(); ++j)
    if (!scorer.NameRuns(j).empty())
      longestAt[j] = scorer.Entry(j).text.find(scorer.NameRuns(j).front());
  // kept: the lines; at: where in them the entry's longest run occurs.
  auto holdsAllRuns = [&](std::string_view kept, int j, std::size_t at) {
    const std::string& text = scorer.Entry(j).text;
    if (at >= longestAt[j] && kept.substr(at - longestAt[j]).starts_with(text)) return true;
    for (const std::string& run : scorer.NameRuns(j))
      if (kept.find(run) == std::string_view::npos) return false;
    return true;
  };
  std::vector<TextOccurrences::Occurrence> found;
  std::vector<char> named(scorer.Count() + 1), tested(scorer.Count() + 1);
  std::size_t nextFound = 0;
  std::vector<std::string> joinedWords;
  std::size_t joinedCount = 0;
  // What a segment in outline may hold: the note text (notes), a name that may score (names).
  // A segment that is a bye or no match at all (an interview, an announcement) scores nothing.
  struct Holds {
    bool notes = false;
    bool names = false;
    const HeaderKind* kind = nullptr;  // of the segment's header, once looked up
  };
  auto whatItHolds = [&](const SegmentOutline& outline, std::string_view kept) {
    Holds holds;
    while (nextFound < found.size() && found[nextFound].start < outline.keptBegin) ++nextFound;
    // The occurrences that lie wholly in the lines (one may start in the last line and run on
    // past its end into the next segment).
    bool someName = false, bye = false;
    std::size_t last = nextFound;
    for (; last < found.size() && found[last].start < outline.keptEnd; ++last) {
      const TextOccurrences::Occurrence& o = found[last];
      if (o.start + sizeOf[o.text] > outline.keptEnd) continue;
      const Wanted& w = why[o.text];
      holds.notes = holds.notes || w.note;
      someName = someName || w.shortName || !w.longestRunOf.empty();
      bye = bye || w.bye;
    }
    // Through a direct join an entry's longest run may lie across the join instead of in a line.
    bool acrossJoin = false, anyEntry = false;
    if (outline.directJoin) {
      anyEntry = !JoinedWords(kept, joinedWords, joinedCount);
      acrossJoin = anyEntry || std::any_of(joinedWords.begin(), joinedWords.begin() + joinedCount,
                                           [&](const std::string& w) { return joinRuns.AnyIn(w); });
    }
    if (!someName && !acrossJoin) return holds;
    const HeaderKind& k = kinds.Of(outline.header);
    holds.kind = &k;
    if (k.noMatch) return holds;
    // The entries whose runs all lie in the lines. Through a direct join the other runs may lie
    // across it as well: there the longest run alone tells. Each entry is tested once, however
    // often its longest run occurs.
    std::fill(named.begin(), named.end(), anyEntry);
    std::fill(tested.begin(), tested.end(), anyEntry);
    holds.names = anyEntry;
    for (std::size_t f = nextFound; f < last; ++f) {
      if (found[f].start + sizeOf[found[f].text] > outline.keptEnd) continue;
      const Wanted& w = why[found[f].text];
      if (w.shortName && k.eliminations) holds.names = true;
      for (const int j : w.longestRunOf) {
        if (!tested[j])
          named[j] =
              outline.directJoin || holdsAllRuns(kept, j, found[f].start - outline.keptBegin);
        tested[j] = true;
        holds.names = holds.names || named[j];
      }
    }
    if (acrossJoin && !anyEntry) {
      for (int j = 0; j <= scorer.Count(); ++j) {
        if (tested[j] || scorer.NameRuns(j).empty()) continue;
        const std::string& longest = scorer.NameRuns(j).front();
        for (std::size_t w = 0; w < joinedCount; ++w) {
          if (joinedWords[w].find(longest) != std::string::npos) {
            named[j] = true;
            holds.names = true;
            break;
          }
        }
      }
    }
    if (bye) holds.names = false;
    return holds;
  };

  while (archive.NextCard()) {
    if ((archive.CardNumber() - 1) % kCardsPerFile == 0) {  // a new card file
      found.clear();
      if (filtered) wanted.Find(archive.FileBytes(), found);
      nextFound = 0;
    }
    while (const SegmentOutline* outline = archive.NextOutline()) {
      // Most segments hold no occurrence and join no line directly: nothing to look at.
      if (filtered && !outline->directJoin &&
          (nextFound == found.size() || found[nextFound].start >= outline->keptEnd))
        continue;
      const Holds holds =
          filtered ? whatItHolds(*outline, KeptBytesOf(archive, *outline)) : Holds{true, true};
      if (!holds.notes && !holds.names) continue;
      if (!holds.notes && holds.kind != nullptr && !holds.kind->eliminations) {
        // A match told by its result sentence alone: the sentence is cut straight from the
        // bytes, and the segment is read in full only for the logs of an award.
        if (!holds.kind->sentenceOnly) continue;  // neither stage runs
        ResultSentence(KeptBytesOf(archive, *outline), outline->keptCount, sentence);
        const CardSegment* read = nullptr;
        scorer.ScoreSentence(
            [&]() -> const CardSegment& {
              if (read == nullptr) read = &archive.ReadOutlined();
              return *read;
            },
            sentence.text, &named);
        continue;
      }
      const CardSegment& segment = archive.ReadOutlined();
      if (holds.notes) listMatches(segment);
      if (holds.names) {
        const ShortNamesInLines* shortNames = nullptr;
        if (filtered) {
          // The short names of the lines, from the file's search.
          inLines.fileBytes = archive.FileBytes().data();
          inLines.found.clear();
          for (std::size_t f = nextFound; f < found.size() && found[f].start < outline->keptEnd;
               ++f) {
            if (why[found[f].text].shortName) inLines.found.push_back(found[f]);
          }
          shortNames = &inLines;
        }
        score(segment, filtered ? &named : nullptr, holds.kind, shortNames);
      }
    }
  }

  const int count = scorer.Count();
  ContenderTable& table = title.contenders;
  for (int j = 0; j <= count; ++j) {
    int total = 0;
    for (int k = 0; k <= count; ++k) total += table.Cell(k, j);
    table.entries[j].total = total;
  }

  // Highest total first; equal totals keep the order in which the contenders were added.
  std::vector<std::int32_t> order(count);
  for (int p = 0; p < count; ++p) order[p] = p + 1;
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return table.entries[a].total > table.entries[b].total; });
  state.contenderOrder.assign(1, 0);
  state.contenderOrder.insert(state.contenderOrder.end(), order.begin(), order.end());

  std::vector<std::string> lines;
  lines.reserve(count);
  for (int entry : order) {
    lines.push_back(ContenderLine(scorer.Entry(entry).name, table.entries[entry].total));
  }
  return lines;
}

}  // namespace kav::ratings
