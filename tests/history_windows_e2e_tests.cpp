// The Chronix's windows on a generated game, driven through the real executable: the history
// window (wrestlers, records, matches, titles held), the title histories window (titles,
// holders, title matches) and the Ranklet's "Wrestler Records" round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/chronix_game.h"
#include "support/run_plugin.h"
#include "support/temp_dir.h"

namespace kav::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr int kCards = 60;

// Controls of the history window and the title histories window.
constexpr int kRecords = 1014, kWrestlers = 1093, kMatches = 1094;
constexpr int kSinglesOnly = 1096, kTagsOnly = 1097, kAllMatches = 1098;
constexpr int kTitleHistories = 1102, kHistoryOk = 1108;
constexpr int kHiredOnly = 1113, kAllInDatabase = 1114, kAllNames = 1115;
constexpr int kTitles = 1100, kHolders = 1101, kDefenses = 1104, kIgnoreDefenses = 1105;
constexpr int kTitlesOk = 1106;

std::vector<const JsonValue*> Dumps(const PluginRun& run, int id) {
  std::vector<const JsonValue*> found;
  for (const JsonValue* e : run.Events("dump"))
    if ((*e)["id"].AsNumber() == id) found.push_back(e);
  return found;
}

Rows RowsOf(const JsonValue& dump) {
  Rows rows;
  for (const auto& row : dump["rows"].array) {
    std::vector<std::string> cells;
    for (const auto& cell : row.array) cells.push_back(cell.AsString());
    rows.push_back(cells);
  }
  return rows;
}

std::vector<std::string> ItemsOf(const JsonValue& dump) { return dump["items"].Strings(); }

std::vector<std::pair<std::string, int>> ColumnsOf(const JsonValue& dump) {
  std::vector<std::pair<std::string, int>> columns;
  for (const auto& c : dump["columns"].array)
    columns.emplace_back(c["text"].AsString(), static_cast<int>(c["width"].AsNumber()));
  return columns;
}

std::size_t CountStarts(const std::vector<std::string>& lines, const std::string& start) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

std::size_t CountMatchHeads(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t at = text.find("At \""); at != std::string::npos;
       at = text.find("At \"", at + 1))
    n += at == 0 || text[at - 1] == '\n';
  return n;
}

// The winning side of a result line as written before its first win keyword, with the notes
// in parentheses left out; nothing for a line without a win keyword.
std::optional<std::string> WinnerSide(const std::string& line) {
  std::size_t at = std::string::npos;
  for (const char* keyword : {" pinned ", " defeated ", " made ", " beat ", " won a"})
    at = std::min(at, line.find(keyword));
  if (at == std::string::npos) return std::nullopt;
  std::string side;
  int depth = 0;
  for (char ch : line.substr(0, at)) {
    depth += ch == '(';
    if (depth == 0) side += ch;
    depth -= ch == ')' && depth > 0;
  }
  return side;
}

int Number(const std::string& text) { return text.empty() ? 0 : std::stoi(text); }

// The titles a wrestler's "Titles Held:" lines name ("  TITLE (N reigns)").
std::vector<std::string> TitlesNamedHeld(const std::vector<std::string>& lines) {
  std::vector<std::string> titles;
  const auto heading = std::find(lines.begin(), lines.end(), "Titles Held:");
  for (auto line = heading == lines.end() ? heading : heading + 1;
       line != lines.end() && line->rfind("  ", 0) == 0 && line->back() == ')'; ++line)
    titles.push_back(line->substr(2, line->rfind(" (") - 2));
  return titles;
}

std::vector<std::string> Captions(const PluginRun& run) {
  std::vector<std::string> captions;
  for (const JsonValue* e : run.Events("dialog")) captions.push_back((*e)["caption"].AsString());
  return captions;
}

const std::vector<std::pair<std::string, int>> kRecordColumns = {
    {"#", 30}, {"Entry", 230}, {"Wins", 40}, {"Losses", 50}, {"Draw", 40}, {"Score", 50}};

// One wrestler's records row as numbers.
struct Record {
  int wins = 0, losses = 0, draws = 0;
  bool operator==(const Record&) const = default;
};

std::map<std::string, Record> RecordsByName(const Rows& rows) {
  std::map<std::string, Record> records;
  for (const auto& r : rows) records[r[1]] = {Number(r[2]), Number(r[3]), Number(r[4])};
  return records;
}

// The records table as it must read: scores highest first, shown with their sign, each score
// 2 per win, -2 per loss and 1 per draw, and the rank shown only where the score changes.
void ExpectRecordsTableReads(const Rows& rows) {
  int previous = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    ASSERT_EQ(row.size(), 6u);
    const int wins = Number(row[2]), losses = Number(row[3]), draws = Number(row[4]);
    const int score = 2 * wins - 2 * losses + draws;
    EXPECT_EQ(row[5], score > 0 ? "+" + std::to_string(score) : std::to_string(score));
    if (r > 0) {
      EXPECT_LE(score, previous) << "row " << r;
    }
    EXPECT_EQ(row[0], r == 0 || score != previous ? std::to_string(r + 1) : "") << "row " << r;
    EXPECT_FALSE(row[1].empty());
    previous = score;
  }
}

class HistoryWindowsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GenerateGame(dir.Path(), 7, 40, kCards);
    ASSERT_FALSE(game.empty());
  }

  PluginRun Chronix(const std::string& script) const {
    return RunPluginScript(game, script, {".\\plugins", "KAVCHRNX", "1"});
  }
  PluginRun Ranklet(const std::string& script) const {
    return RunPluginScript(game, script, {".\\plugins", "KAVRNKLT", "1"});
  }

  // Every wrestler of the "&All" list, each chosen once, with its records table and the titles
  // it held as the window showed them.
  struct Explored {
    std::vector<std::string> wrestlers;
    std::vector<Rows> records;
    std::vector<std::vector<std::string>> titlesHeld;
    bool complete = false;  // every wrestler with both dumps
  };
  Explored ExploreWrestlers() const {
    Explored x;
    const PluginRun list = Chronix("click 1115\ndump 1093\n");
    const JsonValue* names = list.LastDump(kWrestlers);
    if (!names) {
      ADD_FAILURE() << "no wrestler list:\n" << list.output;
      return x;
    }
    x.wrestlers = ItemsOf(*names);
    std::string script = "click 1115\n";
    for (std::size_t i = 0; i < x.wrestlers.size(); ++i)
      script += "select 1093 " + std::to_string(i) + "\ndump 1014\ndump 1094\n";
    const PluginRun run = Chronix(script);
    for (const JsonValue* d : Dumps(run, kRecords)) x.records.push_back(RowsOf(*d));
    for (const JsonValue* d : Dumps(run, kMatches)) x.titlesHeld.push_back(ItemsOf(*d));
    x.complete = !x.wrestlers.empty() && x.records.size() == x.wrestlers.size() &&
                 x.titlesHeld.size() == x.wrestlers.size();
    if (!x.complete) ADD_FAILURE() << "the wrestlers were not all shown:\n" << run.output;
    return x;
  }

  // The title list, and per title its holders and its whole defenses text.
  struct TitleView {
    Rows titles;
    std::vector<Rows> holders;
    std::vector<std::string> allMatches;
    bool complete = false;  // every title with both dumps
  };
  TitleView ExploreTitles() const {
    TitleView v;
    const PluginRun first = Chronix("click 1102\ndump 1100\n");
    const JsonValue* titles = first.LastDump(kTitles);
    if (!titles) {
      ADD_FAILURE() << "no title list:\n" << first.output;
      return v;
    }
    v.titles = RowsOf(*titles);
    std::string script = "click 1102\n";
    for (std::size_t t = 0; t < v.titles.size(); ++t)
      script += "select 1100 " + std::to_string(t) + "\ndump 1101\ndump 1104\n";
    const PluginRun run = Chronix(script);
    for (const JsonValue* d : Dumps(run, kHolders)) v.holders.push_back(RowsOf(*d));
    for (const JsonValue* d : Dumps(run, kDefenses))
      v.allMatches.push_back((*d)["text"].AsString());
    v.complete = !v.titles.empty() && v.holders.size() == v.titles.size() &&
                 v.allMatches.size() == v.titles.size();
    if (!v.complete) ADD_FAILURE() << "the titles were not all shown:\n" << run.output;
    return v;
  }

  TempDir dir;
  std::filesystem::path game;  // the working folder
};

TEST_F(HistoryWindowsE2E, TheFirstOpeningParsesAndShowsTheColumnsWithHiredOnly) {
  const PluginRun run = Chronix("dump\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto progress = run.Events("progress");
  ASSERT_EQ(progress.size(), 2u) << run.output;
  EXPECT_EQ((*progress[1])["caption"].AsString(), "Parsing Cards... Please Wait...");
  EXPECT_EQ((*progress[1])["steps"].AsNumber(), kCards);
  EXPECT_EQ(Captions(run), std::vector<std::string>{"KAV Chronix 1.5"});

  const JsonValue* records = run.LastDump(kRecords);
  ASSERT_NE(records, nullptr);
  EXPECT_EQ(ColumnsOf(*records), kRecordColumns);
  EXPECT_TRUE((*records)["rows"].array.empty());
  EXPECT_TRUE(ItemsOf(run.Dump(kMatches)).empty());
  EXPECT_FALSE(ItemsOf(run.Dump(kWrestlers)).empty());
  // card.cfg is missing, so the roster scope is 0: hired wrestlers only.
  for (auto [id, checked] : std::vector<std::pair<int, bool>>{{kSinglesOnly, false},
                                                              {kTagsOnly, false},
                                                              {kAllMatches, true},
                                                              {kHiredOnly, true},
                                                              {kAllInDatabase, false},
                                                              {kAllNames, false}})
    EXPECT_EQ(run.Dump(id)["checked"].AsBool(), checked) << id;
  EXPECT_EQ(run.Dump(1110)["text"].AsString(), "Record Against Other Wrestlers:");
}

TEST_F(HistoryWindowsE2E, AFilterChosenBeforeAnyWrestlerCountsForTheEmptyName) {
  // Participants the roster does not know share the history file of the empty name; its
  // opponents fill the table, and the matches list stays as it was.
  const PluginRun run = Chronix("click 1096\ndump 1014\ndump 1094\n");
  const Rows rows = RowsOf(run.Dump(kRecords));
  EXPECT_FALSE(rows.empty());
  ExpectRecordsTableReads(rows);
  EXPECT_TRUE(ItemsOf(run.Dump(kMatches)).empty());
}

TEST_F(HistoryWindowsE2E, AnyOtherRosterScopeStartsWithAllNames) {
  dir.Write(std::filesystem::relative(game / "card.cfg", dir.Path()).string(), "1\r\n");
  const PluginRun run = Chronix("dump 1113\ndump 1115\n");
  EXPECT_FALSE(run.Dump(kHiredOnly)["checked"].AsBool());
  EXPECT_TRUE(run.Dump(kAllNames)["checked"].AsBool());
}

TEST_F(HistoryWindowsE2E, UseWrestlersNarrowsTheListAndKeepsTheRecords) {
  const PluginRun run = Chronix(
      "click 1115\nselect 1093 0\ndump 1014\n"
      "click 1114\ndump 1093\ndump 1014\nclick 1113\ndump 1093\nclick 1115\ndump 1093\n");
  const auto lists = Dumps(run, kWrestlers);
  ASSERT_EQ(lists.size(), 3u) << run.output;
  const auto inDatabase = ItemsOf(*lists[0]), hired = ItemsOf(*lists[1]), all = ItemsOf(*lists[2]);
  for (const JsonValue* list : lists) {
    // Refilled with nothing chosen, in the list's own order (letters compared without case).
    EXPECT_TRUE((*list)["selected"].array.empty());
    const auto names = ItemsOf(*list);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const auto& a, const auto& b) {
      auto fold = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                          [&](char x, char y) { return fold(x) < fold(y); });
    }));
  }
  const std::set<std::string> allSet(all.begin(), all.end()),
      dbSet(inDatabase.begin(), inDatabase.end());
  for (const auto& n : hired) EXPECT_TRUE(dbSet.count(n)) << n;
  for (const auto& n : inDatabase) EXPECT_TRUE(allSet.count(n)) << n;
  EXPECT_LT(hired.size(), inDatabase.size());
  // History files are written for roster names only, so "&All" lists no one more here.
  EXPECT_LE(inDatabase.size(), all.size());
  // Refilling the list leaves the records of the wrestler chosen before on show.
  const auto records = Dumps(run, kRecords);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FALSE(RowsOf(*records[0]).empty());
  EXPECT_EQ(RowsOf(*records[0]), RowsOf(*records[1]));
}

TEST_F(HistoryWindowsE2E, ChoosingAWrestlerShowsItsRecordsAndTitlesHeld) {
  const Explored x = ExploreWrestlers();
  ASSERT_TRUE(x.complete);
  ASSERT_FALSE(x.wrestlers.empty());
  ASSERT_EQ(x.records.size(), x.wrestlers.size());
  ASSERT_EQ(x.titlesHeld.size(), x.wrestlers.size());
  std::size_t withRecords = 0, withTitles = 0;
  for (std::size_t i = 0; i < x.wrestlers.size(); ++i) {
    SCOPED_TRACE(x.wrestlers[i]);
    ExpectRecordsTableReads(x.records[i]);
    for (const auto& row : x.records[i]) EXPECT_NE(row[1], x.wrestlers[i]);
    withRecords += !x.records[i].empty();
    const auto& titles = x.titlesHeld[i];
    if (titles.empty()) continue;
    ++withTitles;
    EXPECT_EQ(titles[0], "Titles Held:");
    EXPECT_GE(CountStarts(titles, "  1st reign"), 1u);
    EXPECT_GE(CountStarts(titles, "    Won:  "), CountStarts(titles, "    Lost: "));
    // "From:" and "To:" name the holders of notes the game wrapped without the line break.
    for (const std::string& line : titles) EXPECT_EQ(line.find("||"), std::string::npos) << line;
  }
  EXPECT_GT(withRecords, x.wrestlers.size() / 2);
  EXPECT_GT(withTitles, 0u);
}

TEST_F(HistoryWindowsE2E, ARecordsRowListsTheMatchesAgainstThatOpponent) {
  const Explored x = ExploreWrestlers();
  ASSERT_TRUE(x.complete);
  // The wrestler with the most opponents, and every one of its rows clicked in turn.
  std::size_t w = 0;
  for (std::size_t i = 0; i < x.records.size(); ++i)
    if (x.records[i].size() > x.records[w].size()) w = i;
  const Rows& rows = x.records[w];
  ASSERT_GT(rows.size(), 1u);
  std::string script = "click 1115\nselect 1093 \"" + x.wrestlers[w] + "\"\n";
  for (std::size_t r = 0; r < rows.size(); ++r)
    script += "select 1014 " + std::to_string(r) + "\ndump 1094\n";
  const PluginRun run = Chronix(script);
  const auto lists = Dumps(run, kMatches);
  ASSERT_EQ(lists.size(), rows.size()) << run.output;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(rows[r][1]);
    const auto lines = ItemsOf(*lists[r]);
    const std::size_t meetings = Number(rows[r][2]) + Number(rows[r][3]) + Number(rows[r][4]);
    EXPECT_EQ(CountStarts(lines, "At \""), meetings);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "");
    EXPECT_NE(lines[0].find(" card):"), std::string::npos) << lines[0];
  }
}

TEST_F(HistoryWindowsE2E, CountMatchesSplitsWinsAndLossesAndCountsDrawsEverywhere) {
  const Explored x = ExploreWrestlers();
  ASSERT_TRUE(x.complete);
  std::size_t w = 0;
  for (std::size_t i = 0; i < x.records.size(); ++i)
    if (!x.titlesHeld[i].empty() && x.records[i].size() > x.records[w].size()) w = i;
  ASSERT_FALSE(x.titlesHeld[w].empty());
  const PluginRun run = Chronix("click 1115\nselect 1093 \"" + x.wrestlers[w] +
                                "\"\nclick 1096\ndump 1014\ndump 1094\nclick 1097\ndump 1014\n"
                                "dump 1094\nclick 1098\ndump 1014\ndump 1094\n");
  const auto tables = Dumps(run, kRecords);
  ASSERT_EQ(tables.size(), 3u) << run.output;
  const auto singles = RecordsByName(RowsOf(*tables[0])), tags = RecordsByName(RowsOf(*tables[1]));
  const Rows allRows = RowsOf(*tables[2]);
  EXPECT_EQ(allRows, x.records[w]);
  ExpectRecordsTableReads(RowsOf(*tables[0]));
  ExpectRecordsTableReads(RowsOf(*tables[1]));
  // Singles and tag matches part the wins and losses; a draw counts under every option.
  for (const auto& [name, all] : RecordsByName(allRows)) {
    SCOPED_TRACE(name);
    const Record s = singles.count(name) ? singles.at(name) : Record{};
    const Record t = tags.count(name) ? tags.at(name) : Record{};
    EXPECT_EQ(all.wins, s.wins + t.wins);
    EXPECT_EQ(all.losses, s.losses + t.losses);
    EXPECT_EQ(s.draws, all.draws);
    EXPECT_EQ(t.draws, all.draws);
  }
  for (const auto* part : {&singles, &tags})
    for (const auto& [name, r] : *part) EXPECT_TRUE(RecordsByName(allRows).count(name)) << name;
  ASSERT_FALSE(singles.empty());
  ASSERT_FALSE(tags.empty());
  // The titles held stay in the matches list through every option.
  for (const JsonValue* list : Dumps(run, kMatches)) EXPECT_EQ(ItemsOf(*list), x.titlesHeld[w]);

  // The matches counted under each option: one winner under "Singles Onl&y", a side of
  // several under "&Tags Only".
  std::string script = "click 1115\nselect 1093 \"" + x.wrestlers[w] + "\"\nclick 1096\n";
  for (std::size_t r = 0; r < singles.size(); ++r)
    script += "select 1014 " + std::to_string(r) + "\ndump 1094\n";
  script += "click 1097\n";
  for (std::size_t r = 0; r < tags.size(); ++r)
    script += "select 1014 " + std::to_string(r) + "\ndump 1094\n";
  const PluginRun lists = Chronix(script);
  const auto shown = Dumps(lists, kMatches);
  ASSERT_EQ(shown.size(), singles.size() + tags.size()) << lists.output;
  std::size_t severalWinners = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto lines = ItemsOf(*shown[i]);
    for (std::size_t l = 0; l + 1 < lines.size(); ++l) {
      if (lines[l].rfind("At \"", 0) != 0) continue;
      const auto winners = WinnerSide(lines[l + 1]);
      if (!winners) continue;
      const bool several = winners->find(" and ") != std::string::npos;
      if (i < singles.size()) {
        EXPECT_FALSE(several) << lines[l + 1];
      }
      severalWinners += several;
    }
  }
  EXPECT_GT(severalWinners, 0u);
}

TEST_F(HistoryWindowsE2E, TheTitleListCountsMatchTheHoldersAndTheTitleMatches) {
  const TitleView v = ExploreTitles();
  ASSERT_TRUE(v.complete);
  ASSERT_FALSE(v.titles.empty());
  ASSERT_EQ(v.holders.size(), v.titles.size());
  std::size_t withChanges = 0;
  for (std::size_t t = 0; t < v.titles.size(); ++t) {
    const auto& title = v.titles[t];
    SCOPED_TRACE(title[0]);
    ASSERT_EQ(title.size(), 4u);
    EXPECT_TRUE(std::set<std::string>({"SNG", "TAG", "6MN", "8MN", "10M", ""}).count(title[1]));
    const int matches = Number(title[2]), changes = Number(title[3]);
    EXPECT_EQ(CountMatchHeads(v.allMatches[t]), static_cast<std::size_t>(matches));
    const Rows& holders = v.holders[t];
    ASSERT_EQ(holders.size(), static_cast<std::size_t>(changes));
    int defenses = 0;
    for (std::size_t h = 0; h < holders.size(); ++h) {
      // Latest reign first; only the latest one still runs.
      EXPECT_EQ(holders[h][0], std::to_string(changes - h));
      const std::string& cards = holders[h][2];
      EXPECT_EQ(!cards.empty() && cards.back() == '+', h == 0) << cards;
      defenses += Number(holders[h][3]);
    }
    EXPECT_LE(changes + defenses, matches);
    withChanges += changes > 0;
  }
  EXPECT_GT(withChanges, 0u);
}

TEST_F(HistoryWindowsE2E, TheSixManTitleWhoseNotesAreWrappedHasItsReigns) {
  // The generated game's six-man notes name three people and wrap onto a second line.
  const TitleView v = ExploreTitles();
  ASSERT_TRUE(v.complete);
  std::size_t six = v.titles.size();
  for (std::size_t t = 0; t < v.titles.size(); ++t)
    if (v.titles[t][1] == "6MN") six = t;
  ASSERT_LT(six, v.titles.size());
  const std::string title = v.titles[six][0];
  EXPECT_GE(Number(v.titles[six][3]), 1) << title;
  EXPECT_EQ(v.holders[six].size(), static_cast<std::size_t>(Number(v.titles[six][3])));
  EXPECT_GE(CountMatchHeads(v.allMatches[six]), v.holders[six].size());
  // Its holders hold it by its whole name, and nobody holds a piece of a title's name.
  std::size_t holding = 0;
  const Explored x = ExploreWrestlers();
  ASSERT_TRUE(x.complete);
  for (std::size_t w = 0; w < x.titlesHeld.size(); ++w) {
    for (const std::string& held : TitlesNamedHeld(x.titlesHeld[w])) {
      holding += held == title;
      for (const auto& t : v.titles)
        EXPECT_FALSE(t[0].size() > held.size() && t[0].rfind(held, 0) == 0)
            << x.wrestlers[w] << " holds " << held;
    }
  }
  EXPECT_GE(holding, 3u);
}

// A longer game, in which wrestlers of the list win Royal Rumbles.
class LongerGameE2E : public HistoryWindowsE2E {
 protected:
  void SetUp() override {
    game = GenerateGame(dir.Path(), 7, 60, 400);
    ASSERT_FALSE(game.empty());
  }
};

TEST_F(LongerGameE2E, EveryTitleHeldIsATitleOfTheList) {
  const TitleView v = ExploreTitles();
  ASSERT_TRUE(v.complete);
  const Explored x = ExploreWrestlers();
  ASSERT_TRUE(x.complete);
  // A Royal Rumble's result sentence stands in its segment's after part: it names no title.
  const std::string debug =
      dir.Read(std::filesystem::relative(game / "debug.log", dir.Path()).string());
  ASSERT_TRUE(std::any_of(x.wrestlers.begin(), x.wrestlers.end(), [&](const std::string& w) {
    return debug.find(w + " won a Royal Rumble in ") != std::string::npos;
  }));
  for (std::size_t w = 0; w < x.titlesHeld.size(); ++w) {
    for (const std::string& held : TitlesNamedHeld(x.titlesHeld[w])) {
      EXPECT_TRUE(std::any_of(v.titles.begin(), v.titles.end(),
                              [&](const auto& t) { return t[0] == held; }))
          << x.wrestlers[w] << " holds " << held;
    }
  }
}

TEST_F(HistoryWindowsE2E, TheDefensesTextFollowsTheReignAndIgnoreDefenses) {
  const TitleView v = ExploreTitles();
  ASSERT_TRUE(v.complete);
  // The title with the most reigns.
  std::size_t t = 0;
  for (std::size_t i = 0; i < v.holders.size(); ++i)
    if (v.holders[i].size() > v.holders[t].size()) t = i;
  const Rows& holders = v.holders[t];
  ASSERT_GE(holders.size(), 2u);
  const std::string title = v.titles[t][0];
  // Every reign in turn, then the latest one with Ignore Defenses, then ignoring for reign 0.
  std::string script = "click 1102\nselect 1100 \"" + title + "\"\n";
  for (std::size_t h = 0; h < holders.size(); ++h)
    script += "select 1101 " + std::to_string(h) + "\ndump 1104\n";
  // Choosing another title and this one again starts from reign 0.
  ASSERT_GE(v.titles.size(), 2u);
  script += "click 1105\ndump 1104\nselect 1100 " + std::to_string(t == 0 ? 1 : 0) +
            "\nselect 1100 \"" + title + "\"\ndump 1104\ndump 1105\n";
  const PluginRun run = Chronix(script);
  const auto texts = Dumps(run, kDefenses);
  ASSERT_EQ(texts.size(), holders.size() + 2) << run.output;
  for (std::size_t h = 0; h < holders.size(); ++h) {
    SCOPED_TRACE(holders[h][0]);
    // The reign's own change, its defenses, and the change that ended it when it has ended.
    const std::size_t shown = 1 + Number(holders[h][3]) + (h == 0 ? 0 : 1);
    const std::string text = (*texts[h])["text"].AsString();
    EXPECT_EQ(CountMatchHeads(text), shown);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << "a line end without CR at " << at;
  }
  // Ignore Defenses on the last holder chosen (the first reign): its change and the next one.
  EXPECT_EQ(CountMatchHeads((*texts[holders.size()])["text"].AsString()), 2u);
  // Choosing the title again shows reign 0, and with the box still checked only the changes.
  EXPECT_TRUE(run.Dump(kIgnoreDefenses)["checked"].AsBool());
  EXPECT_EQ(CountMatchHeads((*texts[holders.size() + 1])["text"].AsString()), holders.size());
  EXPECT_EQ(CountMatchHeads(v.allMatches[t]), static_cast<std::size_t>(Number(v.titles[t][2])));
}

TEST_F(HistoryWindowsE2E, TheTitleChoiceLastsTheWholeRun) {
  const TitleView v = ExploreTitles();
  ASSERT_TRUE(v.complete);
  std::size_t t = 0;
  while (t < v.holders.size() && v.holders[t].empty()) ++t;
  ASSERT_LT(t, v.holders.size());
  const std::string title = v.titles[t][0];
  const PluginRun run =
      Chronix("click 1102\nclick 1105\ndump 1104\nclick 1105\nselect 1100 \"" + title +
              "\"\nclick 1106\nclick 1102\ndump 1101\ndump 1104\nclick 1105\ndump 1104\n");
  EXPECT_EQ(Captions(run),
            (std::vector<std::string>{"KAV Chronix 1.5", "Title Histories", "Title Histories"}));
  const auto texts = Dumps(run, kDefenses);
  ASSERT_EQ(texts.size(), 3u) << run.output;
  // Nothing chosen yet in this run: an empty text.
  EXPECT_EQ((*texts[0])["text"].AsString(), "");
  // The second opening starts afresh on screen, and Ignore Defenses shows the title chosen
  // the first time.
  EXPECT_EQ((*texts[1])["text"].AsString(), "Title Defenses");
  EXPECT_TRUE(RowsOf(run.Dump(kHolders)).empty());
  EXPECT_EQ(CountMatchHeads((*texts[2])["text"].AsString()), v.holders[t].size());
}

TEST_F(HistoryWindowsE2E, TheRankletOpensWrestlerRecordsAndResumes) {
  const PluginRun run = Ranklet(
      "click 1092\nclick 1115\nselect 1093 0\ndump 1014\nclick 1108\n"
      "click 1040\nclick 1092\ndump 1014\nclick 1108\n"
      "input \"Chronix Night\"\nclick 1080\ndump 1079\nanswer yes\nclick 1028\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Captions(run),
            (std::vector<std::string>{"KAV Ranklet 1.98", "Wrestler Records", "Wrestler Records"}));
  const auto progress = run.Events("progress");
  ASSERT_EQ(progress.size(), 3u);
  for (int i : {1, 2}) {
    EXPECT_EQ((*progress[i])["caption"].AsString(), "Parsing Cards... Please Wait...");
    EXPECT_EQ((*progress[i])["steps"].AsNumber(), kCards);
  }
  const auto tables = Dumps(run, kRecords);
  ASSERT_EQ(tables.size(), 2u) << run.output;
  // Record columns follow the Ranklet's "S&how Record", on at first and then switched off; the
  // second opening shows the rows of the last computation.
  EXPECT_EQ(ColumnsOf(*tables[0]), kRecordColumns);
  EXPECT_EQ(ColumnsOf(*tables[1]),
            (std::vector<std::pair<std::string, int>>{{"#", 30}, {"Entry", 410}}));
  const Rows full = RowsOf(*tables[0]), narrow = RowsOf(*tables[1]);
  ASSERT_FALSE(full.empty());
  ASSERT_EQ(narrow.size(), full.size());
  for (std::size_t r = 0; r < full.size(); ++r)
    EXPECT_EQ(narrow[r], (std::vector<std::string>{full[r][0], full[r][1]}));
  // The Ranklet still answers afterwards: a brand is added, and the exit question ends it.
  const JsonValue* brands = run.LastDump(1079);
  ASSERT_NE(brands, nullptr);
  const auto brandNames = ItemsOf(*brands);
  EXPECT_NE(std::find(brandNames.begin(), brandNames.end(), "Chronix Night"), brandNames.end());
  const auto closed = run.Events("closed");
  ASSERT_EQ(closed.size(), 3u);
  EXPECT_EQ((*closed[2])["caption"].AsString(), "KAV Ranklet 1.98");
  EXPECT_EQ((*closed[2])["result"].AsNumber(), 1);
}

}  // namespace
}  // namespace kav::testing
