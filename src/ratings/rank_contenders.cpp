#include "ratings/rank_contenders.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "database/roster.h"
#include "ratings/card_archive.h"
#include "ratings/first_occurrences.h"
#include "ratings/name_mention.h"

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
      ForFoundPairs([&](int j, int k) { Score(j, k, Award::Draw, 1, segment, nullptr, nullptr); });
      return;
    }
    if (r > 0) {
      ForFoundPairs([&](int j, int k) {
        if (!Decide(j, k, r, q, segment, nullptr, nullptr)) {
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
      const std::string& line = segment.Line(i);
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
        ForFoundPairs([&](int j, int k) { Score(j, k, Award::Draw, 1, segment, &s, &line); });
      } else if (r > 0) {
        ForFoundPairs([&](int j, int k) { Decide(j, k, r, q, segment, &s, &line); });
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
  bool Decide(int j, int k, int r, int q, const CardSegment& segment, const std::string* s,
              const std::string* line) {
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
  void Score(int j, int k, Award award, int points, const CardSegment& segment,
             const std::string* s, const std::string* line) {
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
      for (const std::string& text : segment.Lines()) fs_.AppendLogLine(text, log);
    } else {
      fs_.AppendLogLine(*s, log);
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
  // Few distinct headers: a short list beats hashing every header.
  std::vector<std::pair<std::string, HeaderKind>> kinds;
  ResultSentenceText sentence;
  archive.Walk([&](const CardSegment& segment) {
    for (int i = segment.noteBoundary; i <= segment.keptCount; ++i) {
      if (Contains(segment.Line(i), noteKey)) {
        title.matches.push_back({segment.fileName, segment.position});
      }
    }
    if (segment.bye) return;
    auto kind = std::find_if(kinds.begin(), kinds.end(),
                             [&](const auto& known) { return known.first == segment.header; });
    if (kind == kinds.end()) {
      kinds.emplace_back(segment.header, KindOf(segment.header));
      kind = kinds.end() - 1;
    }
    const HeaderKind& k = kind->second;
    if (k.noMatch) return;

    ResultSentence(segment.Lines(), sentence);
    const bool toldAsEliminations = k.series && Contains(segment.Line(sentence.next), "  x ");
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
