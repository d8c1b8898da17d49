#include "ratings/rank_contenders.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string_view>

#include "database/roster.h"
#include "ratings/card_archive.h"
#include "ratings/first_occurrences.h"
#include "ratings/name_mention.h"
#include "ratings/text_set_search.h"

namespace kav::ratings {

namespace {

using database::ContenderTable;

constexpr std::string_view kVacant = "vacant";

// 1-based position of needle in text, 0 when absent (an empty needle is never found).
int Find(std::string_view text, std::string_view needle) {
  if (needle.empty()) return 0;
  const auto at = text.find(needle);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}
bool Contains(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

// How an entry is looked for in a result sentence.
struct EntrySearch {
  std::string name;       // full name, as the logs and the list show it
  std::string text;       // the name, or for a name with "(" the members listed inside it
  std::string swapped;    // the two halves of text around its first " and " exchanged, or empty
  std::string shortName;  // the roster's card name, empty for teams and "vacant"
  std::string logName;    // "log<j>.log"
  bool vacant = false;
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
    }
    pos_.resize(count_ + 1);
  }

  int Count() const { return count_; }
  const EntrySearch& Entry(int j) const { return entries_[j]; }

  // Adds to search, for every entry that stage one looks for, the longest run of its search text
  // without blanks. A result sentence that names an entry holds that run, and the run lies inside
  // one of the segment's lines as the file has it: the sentence joins its lines with a blank and
  // only ever drops blanks, except after a line of exactly 80 characters, which it joins
  // directly. False when some search text consists of blanks only (it has no such run).
  bool AddNameRuns(TextSetSearch& search) const {
    for (const EntrySearch& e : entries_) {
      if (e.vacant || e.text.empty()) continue;  // never looked for, or never found
      std::string_view longest;
      std::string_view rest = e.text;
      while (!rest.empty()) {
        const auto start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const auto end = std::min(rest.find(' '), rest.size());
        if (end > longest.size()) longest = rest.substr(0, end);
        rest.remove_prefix(end);
      }
      if (longest.empty()) return false;
      // The swapped form ("B and A" for "A and B") has the same runs.
      search.Add(longest);
    }
    return true;
  }

  // Stage one: the result sentence decides the match between the entries it names.
  void ScoreSentence(const CardSegment& segment, std::string& s) {
    int found = 0;
    names_.Find(s, hits_);
    for (int j = 0; j <= count_; ++j) {
      const EntrySearch& e = entries_[j];
      int p = 0;
      if (!e.vacant) {
        p = hits_[e.textSlot];
        if (p == 0 && e.swappedSlot >= 0) p = hits_[e.swappedSlot];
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
    const auto when = s.find(" when ");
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
      ForFoundPairs([&](int j, int k) { Score(j, k, Award::Draw, 1, segment, {}, nullptr); });
      return;
    }
    if (r > 0) {
      ForFoundPairs([&](int j, int k) {
        if (!Decide(j, k, r, q, segment, {}, nullptr)) {
          fs_.AppendLogLine("flags:  " + std::to_string(pos_[j]) + " " + std::to_string(pos_[k]) +
                            " " + std::to_string(r));
        }
      });
      return;
    }
    NotHandled(s);
  }

  // Stage two: one elimination per line, the wrestlers named by their short names.
  void ScoreEliminations(const CardSegment& segment, const std::string& s, int from) {
    for (int i = from; i <= segment.keptCount; ++i) {
      const std::string_view line = segment.LineView(i);
      int found = 0;
      shortNames_.Find(line, hits_);
      for (int j = 0; j <= count_; ++j) {
        pos_[j] = hits_[entries_[j].shortSlot];
        if (pos_[j] > 0) ++found;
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
// has few distinct headers, and they seldom share a length.
class HeaderKinds {
 public:
  const HeaderKind& Of(std::string_view header) {
    const std::size_t bucket = std::min(header.size(), kBuckets - 1);
    for (const std::size_t i : byLength_[bucket])
      if (known_[i].first == header) return known_[i].second;
    byLength_[bucket].push_back(known_.size());
    known_.emplace_back(std::string(header), KindOf(header));
    return known_.back().second;
  }

 private:
  static constexpr std::size_t kBuckets = 128;
  std::array<std::vector<std::size_t>, kBuckets> byLength_;
  std::deque<std::pair<std::string, HeaderKind>> known_;  // stays put as it grows
};

void DeleteContenderLogs(platform::FileSystem& fs) {
  for (const char* pattern : {"log??.log", "log?.log"}) {
    for (const std::string& name : fs.List(pattern)) fs.Delete(name);
  }
  // Contender 100 writes log100.log: it goes too, or it would grow from one run to the next.
  fs.Delete("log100.log");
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

  CardArchiveReader archive(fs);
  DeleteContenderLogs(fs);
  std::fill(title.contenders.headToHead.begin(), title.contenders.headToHead.end(), 0);
  title.matches.clear();

  const std::string noteKey = title.displayName.Str() + ".)";
  HeaderKinds kinds;
  ResultSentenceText sentence;

  // Nearly every segment of the archive neither notes the title nor names an entry. A segment is
  // handled in full only when it might: its lines hold the note text or a name's run (see
  // AddNameRuns), or its result sentence does where lines are joined directly, or its
  // eliminations are read by short names.
  TextSetSearch lineTexts;
  lineTexts.Add(noteKey);
  const bool filtered = scorer.AddNameRuns(lineTexts);
  TextSetSearch sentenceTexts;
  scorer.AddNameRuns(sentenceTexts);
  auto mightCount = [&](const CardSegment& segment) {
    if (!filtered || lineTexts.AnyIn(segment.KeptBytes())) return true;
    if (segment.bye) return false;
    const HeaderKind& k = kinds.Of(segment.header);
    if (k.noMatch) return false;
    if (k.eliminations) return true;
    if (!k.sentenceOnly) return false;  // neither stage reads it
    const auto lines = segment.LineViews();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].size() != 80) continue;
      ResultSentence(lines, sentence);
      return sentenceTexts.AnyIn(sentence.text);
    }
    return false;
  };

  archive.Walk([&](const CardSegment& segment) {
    if (!mightCount(segment)) return;
    for (int i = segment.noteBoundary; i <= segment.keptCount; ++i) {
      if (Contains(segment.LineView(i), noteKey)) {
        title.matches.push_back({segment.fileName, segment.position});
      }
    }
    if (segment.bye) return;
    const HeaderKind& k = kinds.Of(segment.header);
    if (k.noMatch) return;

    ResultSentence(segment.LineViews(), sentence);
    const bool toldAsEliminations = k.series && Contains(segment.LineView(sentence.next), "  x ");
    if (k.sentenceOnly && !toldAsEliminations) scorer.ScoreSentence(segment, sentence.text);
    if (k.eliminations) scorer.ScoreEliminations(segment, sentence.text, sentence.next);
  });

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
