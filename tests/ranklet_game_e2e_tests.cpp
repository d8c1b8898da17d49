// The Ranklet through the real executable on a generated sample game: the ratings options, the
// weight class and brand choice, titles and their contenders, the mapping dialogs, the brand and
// weight class editors, the zoom window, the logs and exports, and the files written at exit.
// Expected values come from the same game loaded in this process and run through the engines.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "database/roster.h"
#include "platform/cp1252.h"
#include "ranklet/control_ids.h"
#include "ranklet/zoom_and_logs.h"
#include "ratings/contenders.h"
#include "ratings/ratings_report.h"
#include "ratings/ratings_table.h"
#include "startup/startup.h"
#include "support/run_plugin.h"
#include "support/temp_game.h"
#include "ui/script/script_ui.h"

namespace kav::testing {
namespace {

// Each run here gets these arguments. "KAVRNKLT" is also the folder under game/ from which the
// tests read conf.cnf and ratings.tmp.
const std::vector<std::string> kRankletArgs = {".\\plugins", "KAVRNKLT", "1"};

// Texts of the game as the script backend prints them.
std::string U(std::string_view cp1252) { return platform::Cp1252ToUtf8(cp1252); }
std::vector<std::string> U(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(U(l));
  return out;
}

// The sample game of these tests: DIR/game is the working folder, DIR/data beside it.
struct GeneratedGame {
  // The fixed seed and counts make two of these objects hold the same game.
  // ZoomLogsDefensesAndExports depends on that: it computes its expectations in one game and runs
  // the executable in another.
  TempGame game{{.seed = 7, .wrestlers = 80, .cards = 120}};
  GeneratedGame() { EXPECT_TRUE(game.Ok()); }
  std::filesystem::path Game() const { return game.Game(); }
  // The path is relative to the game folder. Files in the data and plugins folders beside it are
  // read through game.Read, whose paths start at the root.
  std::string Read(const std::string& gamePath) const { return game.Read("game/" + gamePath); }
  bool Exists(const std::string& gamePath) const {
    return std::filesystem::exists(game.Game() / gamePath);
  }
  // The folder survives between calls, so a second run in one test starts from the files the first
  // one saved. The checks are EXPECTs, which do not stop the test, so the caller still gets the
  // run when one fails.
  PluginRun Ranklet(const std::string& script) const {
    PluginRun run = RunPluginScript(Game(), script, kRankletArgs);
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_TRUE(run.Events("error").empty()) << run.output;
    return run;
  }
};

// The same game loaded in this process, as the Ranklet's window sees it once it is built.
struct LoadedGame {
  // Keep this order of members: fs needs the folder of game, ui needs out, and s needs both fs and
  // ui. C++ builds them from top to bottom and destroys them in reverse.
  GeneratedGame game;
  platform::FileSystem fs{game.Game()};
  std::ostringstream out;
  ui::ScriptUi ui{"", out};
  Session s{fs, ui};
  // The database is read once, here. Later runs of the executable change the files but not this
  // copy, so after a run a test can still use s.db as the state before the edits. Construct it
  // before the first run for the same reason.
  LoadedGame() {
    s.names.Start();
    s.run.pluginDataFolder = "KAVRNKLT";
    startup::LoadDatabase(s);
    // Index 0 means no brand. The window, brand mappings and title details show it as "All", so
    // the engines need that name here too.
    s.db.brandNames[0] = s.names.Make("All");
  }
  // The destructor body runs before the members are destroyed, so s is still whole when its names
  // are torn down.
  ~LoadedGame() { s.names.TearDown(); }

  // The ratings table rows for a set of selections.
  std::vector<std::vector<std::string>> Rows(database::RatingsType type, int gender,
                                             int weightClass, int sortKey, bool inverted,
                                             int brand = 0, bool record = true) {
    // Brand 0 applies no brand filter and the record columns are on by default, as in the window's
    // first state. Gender 2 takes both genders, and weight class 0 is "All".
    ratings::RankletView view;
    view.brandFilter = brand;
    view.showRecord = record ? 1 : 0;
    auto rows = ratings::BuildRatingsTable(s.db, gender, weightClass, s.db.Table(type), sortKey,
                                           inverted, view)
                    .rows;
    // The dumps are compared as UTF-8, so each cell of the engine's cp1252 text is converted
    // before the rows are returned.
    for (auto& row : rows) row = U(row);
    return rows;
  }
  // Besides returning the lines, the call updates s.ratings and the contender tables in s.db, so
  // whoever reads those afterwards sees the result of the last call. A title that gets no list,
  // such as one with four people per side, makes value() throw and fails the test.
  std::vector<std::string> Contenders(int title, int count = 5) {
    return U(ratings::BuildContenders(fs, s.db, count, title, s.ratings).value());
  }
  int TitleByName(const std::string& name) const {
    for (int t = 1; t <= s.db.TitleCount(); ++t)
      if (s.db.titles[t].displayName == name) return t;
    return 0;
  }
};

std::vector<std::vector<std::string>> DumpRows(const JsonValue& dump) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : dump["rows"].array) rows.push_back(row.Strings());
  return rows;
}

// The events keep their order, so with one dump command per step, element i belongs to step i.
// Dumps of other controls are left out.
std::vector<const JsonValue*> Dumps(const PluginRun& run, int id) {
  std::vector<const JsonValue*> found;
  for (const auto* e : run.Events("dump"))
    if ((*e)["id"].AsNumber() == id) found.push_back(e);
  return found;
}

// The exported files end each line with CR LF, the last one included. An empty list gives an empty
// text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// The pairs of wwcl.dat: wrestler name -> "class|brand".
std::map<std::string, std::string> Mappings(const std::string& wwcl) {
  std::map<std::string, std::string> pairs;
  std::istringstream in(wwcl);
  std::string name, mapping;
  // getline cuts at LF, so the CR stays at the end of both lines and is removed below. "Ace
  // Adams", "Light|All" becomes pairs["Ace Adams"] = "Light|All". A last name without a mapping
  // line is dropped, and a repeated name keeps its last mapping.
  while (std::getline(in, name) && std::getline(in, mapping)) {
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (!mapping.empty() && mapping.back() == '\r') mapping.pop_back();
    pairs[name] = mapping;
  }
  return pairs;
}

// The triples of details.ttl: title name -> {class name, "gender|styles|brand"}.
std::map<std::string, std::pair<std::string, std::string>> Details(const std::string& text) {
  std::map<std::string, std::pair<std::string, std::string>> details;
  std::istringstream in(text);
  std::string name, cls, rest;
  auto trim = [](std::string& l) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
  };
  // Three lines make one entry: "World Title", "Light", "male|2046|All" is stored as {"Light",
  // "male|2046|All"} under "World Title". An incomplete last triple ends the loop without being
  // stored.
  while (std::getline(in, name) && std::getline(in, cls) && std::getline(in, rest)) {
    trim(name), trim(cls), trim(rest);
    details[name] = {cls, rest};
  }
  return details;
}

// Cutting at the last '|' serves both file formats: "Light|All" and "male|2046|All" each give
// "All". Without a '|', npos + 1 wraps to 0 and the whole text is returned.
std::string BrandPart(const std::string& mapping) { return mapping.substr(mapping.rfind('|') + 1); }
std::string ClassPart(const std::string& mapping) { return mapping.substr(0, mapping.find('|')); }

// A generated game has the help page in its plugin folder, as an installed game has it.
TEST(RankletGameE2E, BrowseHelpOpensTheGamesOwnPage) {
  GeneratedGame g;
  const PluginRun run = RunPluginScript(
      g.Game(), "click " + std::to_string(ranklet::id::kBrowseHelp) + "\n", kRankletArgs);
  const auto help = run.Events("help");
  ASSERT_EQ(help.size(), 1u) << run.output;
  const std::filesystem::path page = HostPath((*help[0])["page"].AsString());
  std::error_code ec;
  // This compares the file itself, so another spelling of the path still matches. With ec, a page
  // that does not exist gives false instead of an exception.
  EXPECT_TRUE(std::filesystem::equivalent(page, g.game.Root() / "plugins" / "readmewc.htm", ec))
      << page;
  EXPECT_NE(g.game.Read("plugins/readmewc.htm").find("<title>KAV Ranklet and KAV Chronix"),
            std::string::npos);
}

// Titles with a matchType of 4 or more are left out of the list, and the rest keep their database
// order. With no title selected, the contender list stays empty.
TEST(RankletGameE2E, TheFirstStateListsEveryTitleAndTheSinglesRatings) {
  LoadedGame expected;
  const PluginRun run = expected.game.Ranklet("dump 1023\ndump 1024\ndump 1014\n");
  std::vector<std::string> titles;
  for (int t = 1; t <= expected.s.db.TitleCount(); ++t)
    if (expected.s.db.titles[t].matchType < 4)
      titles.push_back(U(expected.s.db.titles[t].displayName.View()));
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ((*run.LastDump(1023))["items"].Strings(), titles);
  EXPECT_EQ((*run.LastDump(1023))["selected"].Ints(), std::vector<int>{});
  EXPECT_EQ((*run.LastDump(1024))["items"].size(), 0u);
  const JsonValue& table = *run.LastDump(1014);
  EXPECT_EQ(table["columns"].size(), 6u);
  EXPECT_EQ(DumpRows(table), expected.Rows(database::RatingsType::Singles, 2, 0, 0, false));
  // Two empty tables would also compare equal, so this makes sure the comparison above had rows to
  // check.
  EXPECT_GT(table["rows"].size(), 10u);
}

// A step holds the complete state expected after its click, not just the option that changed. A
// click that disturbed another group would therefore show up as a wrong table.
TEST(RankletGameE2E, EveryOptionGroupRebuildsTheTable) {
  LoadedGame expected;
  using RT = database::RatingsType;
  struct Step {
    const char* action;
    RT type;
    // The sort keys do not follow the control numbers: 1056 sets key 2, 1057 key 0 and 1058 key 1.
    int gender, sortKey;
    bool inverted, record;
  };
  // Each step from the state the one before left.
  const std::vector<Step> steps = {
      {"click 1003", RT::TagTeam, 2, 0, false, true},
      {"click 1004", RT::SixMan, 2, 0, false, true},
      {"click 1007", RT::Overall, 2, 0, false, true},
      {"click 1002", RT::Singles, 2, 0, false, true},
      {"click 1009", RT::Singles, 0, 0, false, true},
      {"click 1010", RT::Singles, 1, 0, false, true},
      {"click 1011", RT::Singles, 2, 0, false, true},
      {"click 1058", RT::Singles, 2, 1, false, true},
      {"click 1056", RT::Singles, 2, 2, false, true},
      {"click 1059", RT::Singles, 2, 3, false, true},
      {"click 1060", RT::Singles, 2, 4, false, true},
      {"click 1061", RT::Singles, 2, 5, false, true},
      {"click 1064", RT::Singles, 2, 5, true, true},
      {"click 1057", RT::Singles, 2, 0, true, true},
      {"click 1063", RT::Singles, 2, 0, false, true},
      {"click 1040", RT::Singles, 2, 0, false, false},
      {"click 1040", RT::Singles, 2, 0, false, true},
  };
  std::string script;
  // A dump follows each click, so all the steps share one run and dumps[i] shows the table after
  // steps[i].
  for (const auto& step : steps) script += std::string(step.action) + "\ndump 1014\n";
  const PluginRun run = expected.game.Ranklet(script);
  const auto dumps = Dumps(run, 1014);
  ASSERT_EQ(dumps.size(), steps.size()) << run.output;
  const auto base = expected.Rows(RT::Singles, 2, 0, 0, false);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& st = steps[i];
    const auto want = expected.Rows(st.type, st.gender, 0, st.sortKey, st.inverted, 0, st.record);
    EXPECT_EQ(DumpRows(*dumps[i]), want) << st.action;
    // Switching the record off with 1040 leaves two of the six columns.
    EXPECT_EQ((*dumps[i])["columns"].size(), st.record ? 6u : 2u) << st.action;
    // Every option but the way back to the first state shows another table.
    const bool back =
        st.type == RT::Singles && st.gender == 2 && st.sortKey == 0 && !st.inverted && st.record;
    if (back) continue;
    // Without this check, an option that changed nothing in either the engine or the window would
    // still pass.
    EXPECT_NE(DumpRows(*dumps[i]), base) << st.action;
  }
}

TEST(RankletGameE2E, WeightClassAndBrandChoicesFilterTheTableAndTheTitles) {
  LoadedGame expected;
  const auto& db = expected.s.db;
  ASSERT_GE(db.WeightClassCount(), 2);
  ASSERT_GE(db.BrandCount(), 1);
  const PluginRun run = expected.game.Ranklet(
      "select 1013 2\ndump 1014\n"
      "select 1013 0\ndump 1014\n"
      // Edit Class on "All" after another class was chosen only asks for a class.
      "click 1017\n"
      "select 1079 1\ndump 1014\ndump 1023\n");
  const auto dumps = Dumps(run, 1014);
  ASSERT_EQ(dumps.size(), 3u);
  using RT = database::RatingsType;
  EXPECT_EQ(DumpRows(*dumps[0]), expected.Rows(RT::Singles, 2, 2, 0, false));
  // Class 2 has to change the table, or the equality above would not prove that the choice filters
  // anything.
  EXPECT_NE(DumpRows(*dumps[0]), expected.Rows(RT::Singles, 2, 0, 0, false));
  EXPECT_EQ(DumpRows(*dumps[1]), expected.Rows(RT::Singles, 2, 0, 0, false));
  // Class "All" was chosen again before the brand, so brand 1 alone filters this table.
  EXPECT_EQ(DumpRows(*dumps[2]), expected.Rows(RT::Singles, 2, 0, 0, false, 1));
  std::vector<std::string> titles;
  for (int t = 1; t <= db.TitleCount(); ++t)
    if (db.titles[t].matchType < 4 && db.titles[t].brandIndex == 1)
      titles.push_back(U(db.titles[t].displayName.View()));
  EXPECT_EQ((*run.LastDump(1023))["items"].Strings(), titles);
  // The one box comes from clicking 1017 with "All" selected. Choosing classes and the brand shows
  // none.
  ASSERT_EQ(run.Events("msgbox").size(), 1u);
  EXPECT_EQ((*run.Events("msgbox")[0])["text"].AsString(), "Please select a weight class first.");
}

TEST(RankletGameE2E, ChoosingATitleListsItsChampionAndRankedContenders) {
  LoadedGame expected;
  const auto& db = expected.s.db;
  std::string script;
  std::vector<int> shown;
  for (int t = 1; t <= db.TitleCount(); ++t) {
    if (db.titles[t].matchType >= 4) continue;
    script += "select 1023 " + std::to_string(shown.size()) + "\ndump 1024\n";
    shown.push_back(t);
  }
  // The count box: two contenders, then the box cleared.
  script += "select 1023 0\nsettext 1090 \"2\"\nblur 1090\ndump 1024\n";
  const PluginRun run = expected.game.Ranklet(script);
  const auto dumps = Dumps(run, 1024);
  // One dump for each listed title, plus the last one with the count set to 2.
  ASSERT_EQ(dumps.size(), shown.size() + 1);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto want = expected.Contenders(shown[i]);
    EXPECT_EQ((*dumps[i])["items"].Strings(), want) << db.titles[shown[i]].displayName.Str();
    // The champion line and the separator are there even for a title without contenders.
    EXPECT_GE(want.size(), 2u);
  }
  const auto two = expected.Contenders(shown[0], 2);
  EXPECT_EQ((*dumps.back())["items"].Strings(), two);
  // Two heading lines and at most two contenders.
  EXPECT_LE(two.size(), 4u);
  EXPECT_EQ(expected.game.Read("KAVRNKLT/conf.cnf"), "2\r\n");
}

TEST(RankletGameE2E, TheTitleRoundTripAppliesOkAndNotCancel) {
  LoadedGame expected;
  // Not const, because the test later makes the same edits to this copy as OK makes in the window,
  // then builds the expected list from it.
  auto& db = expected.s.db;
  const int t = 1;
  const std::string name = db.titles[t].displayName.Str();
  const PluginRun run = expected.game.Ranklet(
      "dblclick 1023 0\n"
      "dump 1041\n"
      "select 1051 0\n"
      "select 1054 2\n"
      "click 1039\n"
      "dump 1024\n"
      "dblclick 1023 0\n"
      "select 1051 3\n"
      "select 1054 2\n"
      "click 1038\n"
      "dump 1024\n"
      "dump 1023\n");
  const auto closed = run.Events("closed");
  // The first two closings are the title dialog's, Cancel with 0 and OK with -1. The main window's
  // own closing may follow them.
  ASSERT_GE(closed.size(), 2u);
  EXPECT_EQ((*closed[0])["result"].AsNumber(), 0);
  EXPECT_EQ((*closed[1])["result"].AsNumber(), -1);
  EXPECT_EQ((*run.LastDump(1041))["text"].AsString(), U(name));
  const auto lists = Dumps(run, 1024);
  ASSERT_EQ(lists.size(), 2u);
  // Cancel kept the title's mapping: the list is the one the selection built.
  EXPECT_EQ((*lists[0])["items"].Strings(), expected.Contenders(t));
  // OK gave the title class 3 and every gender, and its contenders were chosen anew.
  db.titles[t].weightClassIndex = 3;
  db.titles[t].gender = 2;
  // A title with no styles set gets the mask 2046, bits 1 to 10, when OK is clicked. A mask that
  // is already set stays as it is.
  if (db.titles[t].styleMask == 0) db.titles[t].styleMask = 2046;
  EXPECT_EQ((*lists[1])["items"].Strings(), expected.Contenders(t));
  // After OK the title list has no selection, although the contender list is still filled.
  EXPECT_EQ((*run.LastDump(1023))["selected"].Ints(), std::vector<int>{});
  const auto details = Details(expected.game.Read("details.ttl"));
  ASSERT_TRUE(details.count(name));
  EXPECT_EQ(details.at(name).first, db.weightClasses[3].name.Str());
  // Gender 2 is written as "all". The styles and brand behind it are left out of the comparison.
  EXPECT_EQ(details.at(name).second.substr(0, 4), "all|");
}

TEST(RankletGameE2E, WrestlerMappingsReachWwclDatOnOkOnly) {
  LoadedGame expected;
  const auto& db = expected.s.db;
  // The mappings as a run that changes nothing saves them.
  expected.game.Ranklet("close\n");
  const auto before = Mappings(expected.game.Read("wwcl.dat"));
  // Line 0 of the wrestler list is the first wrestler by name.
  const auto& first = db.wrestlers[db.wrestlerOrder[1]];
  const std::string firstName = first.name.Str();
  // If he were already in class 1, mapping him to it would change nothing, and the insert into
  // inClassOne below would list him twice.
  ASSERT_NE(first.weightClassIndex, 1) << "the sample game changed; pick another wrestler";

  // Three ways out that must save no change: 1068 cancels the first dialog, the close box leaves
  // the second, and then the program ends through Exit, answered with yes.
  expected.game.Ranklet(
      "click 1074\nselect 1073 0\nselect 1069 0\nclick 1068\n"
      "click 1083\nselect 1073 0\nselect 1069 0\nclose\n"
      "answer yes\nclick 1028\n");
  EXPECT_EQ(Mappings(expected.game.Read("wwcl.dat")), before);

  const PluginRun applied = expected.game.Ranklet(
      "click 1074\n"
      "select 1073 0\n"
      "dump 1069\n"
      "select 1069 0\n"
      "select 1073 1\n"
      "select 1073 0\n"
      "dump 1069\n"
      "click 1067\n");
  const auto lists = Dumps(applied, 1069);
  ASSERT_EQ(lists.size(), 2u);
  std::vector<std::string> names;
  std::vector<int> inClassOne;
  for (int i = 1; i <= db.WrestlerCount(); ++i) {
    names.push_back(U(db.wrestlers[db.wrestlerOrder[i]].name.View()));
    // wrestlerOrder counts from 1 and list lines from 0, hence i - 1.
    if (db.wrestlers[db.wrestlerOrder[i]].weightClassIndex == 1) inClassOne.push_back(i - 1);
  }
  EXPECT_EQ((*lists[0])["items"].Strings(), names);
  EXPECT_EQ((*lists[0])["selected"].Ints(), inClassOne);
  inClassOne.insert(inClassOne.begin(), 0);
  EXPECT_EQ((*lists[1])["selected"].Ints(), inClassOne);  // kept across the class switch
  const auto after = Mappings(expected.game.Read("wwcl.dat"));
  ASSERT_TRUE(after.count(firstName));
  EXPECT_EQ(ClassPart(after.at(firstName)), db.weightClasses[1].name.Str());
}

TEST(RankletGameE2E, DeletingABrandKeepsEveryOtherBrandOnItsWrestlersAndTitles) {
  LoadedGame expected;
  // db still holds the brands and indexes from before the run. The list goes from All, B1, B2 to
  // All, B1, B2, Third, then All, B1, Renamed, Third, and finally All, Renamed, Third. Brand 2 has
  // moved to place 1, so an index left unshifted would point to "Third".
  const auto& db = expected.s.db;
  ASSERT_GE(db.BrandCount(), 2);
  const PluginRun run = expected.game.Ranklet(
      "input \"Third\"\nclick 1080\n"
      "select 1079 2\ninput \"Renamed\"\nclick 1081\n"
      "select 1079 1\nanswer yes\nclick 1082\n"
      "dump 1079\n");
  EXPECT_EQ((*run.LastDump(1079))["items"].Strings(),
            (std::vector<std::string>{"All", "Renamed", "Third"}));
  EXPECT_EQ(expected.game.Read("brands.dat"), "Renamed\r\nThird\r\n");
  // Every wrestler of the kept brand follows its new name and place; the deleted brand's lose it.
  const auto after = Mappings(expected.game.Read("wwcl.dat"));
  // Counted so that the test fails if the generated game has no wrestler to exercise one of the
  // two cases.
  int followed = 0, reset = 0;
  for (int i = 1; i <= db.WrestlerCount(); ++i) {
    const auto& w = db.wrestlers[i];
    const auto found = after.find(w.name.Str());
    // A wrestler missing from the file gives an empty text, which matches neither brand name
    // expected below.
    const std::string brand = found == after.end() ? "" : BrandPart(found->second);
    if (w.brandIndex == 2) {
      EXPECT_EQ(brand, "Renamed") << w.name.Str();
      ++followed;
    } else if (w.brandIndex == 1 && w.weightClassIndex != 0) {
      EXPECT_EQ(brand, "All") << w.name.Str();
      ++reset;
    } else if (w.brandIndex == 1) {
      EXPECT_EQ(found, after.end()) << w.name.Str();  // nothing left to keep for him
      ++reset;
    }
  }
  EXPECT_GT(followed, 0);
  EXPECT_GT(reset, 0);
  const auto details = Details(expected.game.Read("details.ttl"));
  for (int t = 1; t <= db.TitleCount(); ++t) {
    const auto& title = db.titles[t];
    // Each title must be in details.ttl, even one left on "All", whereas wwcl.dat omits a wrestler
    // who has neither a class nor a brand.
    ASSERT_TRUE(details.count(title.displayName.Str()));
    EXPECT_EQ(BrandPart(details.at(title.displayName.Str()).second),
              title.brandIndex == 2 ? "Renamed" : "All")
        << title.displayName.Str();
  }
}

TEST(RankletGameE2E, WeightClassEditsAndTheTwoReports) {
  LoadedGame expected;
  const auto& db = expected.s.db;
  // The expected names come from the state before the deletion, in database order. Each starts
  // with CR LF, which together with the one ending the message's heading makes an empty line
  // before the first name.
  std::string titleReport, wrestlerReport;
  for (int t = 1; t <= db.TitleCount(); ++t)
    if (db.titles[t].weightClassIndex == 1) titleReport += "\r\n" + db.titles[t].displayName.Str();
  for (int i = 1; i <= db.WrestlerCount(); ++i)
    if (db.wrestlers[i].weightClassIndex == 1)
      wrestlerReport += "\r\n" + db.wrestlers[i].name.Str();
  ASSERT_FALSE(titleReport.empty());
  ASSERT_FALSE(wrestlerReport.empty());
  const std::string deleted = db.weightClasses[1].name.Str();
  const std::string second = db.weightClasses[2].name.Str();

  // Adds "Junior" with 0 to 150 at the end, sets the minimum of class 2 to 185, then deletes class
  // 1. Class 2 therefore ends up in row 1 and "Junior" in the last row.
  const PluginRun run = expected.game.Ranklet(
      "click 1016\nsettext 1030 \"Junior\"\nsettext 1032 \"0\"\nsettext 1035 \"150\"\nclick 1038\n"
      "select 1013 2\nclick 1017\nsettext 1032 \"185\"\nclick 1038\n"
      "select 1013 1\nanswer yes\nclick 1018\n"
      "dump 1013\n");
  const auto boxes = run.Events("msgbox");
  ASSERT_EQ(boxes.size(), 3u) << run.output;
  EXPECT_EQ((*boxes[0])["text"].AsString(),
            U("Do you really want to delete the weight class '" + deleted + "'?"));
  EXPECT_EQ((*boxes[1])["text"].AsString(),
            U("The following titles had their weight class reset to 'All':\r\n" + titleReport));
  EXPECT_EQ((*boxes[2])["text"].AsString(),
            U("The following wrestlers had their assigned special weight class removed:\r\n" +
              wrestlerReport));
  const JsonValue& list = *run.LastDump(1013);
  // Deleting the selected class moves the selection back to "All".
  EXPECT_EQ(list["selected"].Ints(), (std::vector<int>{0}));
  const auto rows = DumpRows(list);
  // The old classes, plus the "All" row and "Junior", less the deleted class.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(db.WeightClassCount() + 1));
  EXPECT_EQ(rows[1][0], U(second));
  EXPECT_EQ(rows[1][1], "185");
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"Junior", "0", "150"}));
  const std::string wclasses = expected.game.game.Read("data/wclasses.dat");
  // The line breaks on both sides make this match a whole line, so another class whose name merely
  // contains the deleted one does not count.
  EXPECT_EQ(wclasses.find("\r\n" + deleted + "\r\n"), std::string::npos);
  EXPECT_NE(wclasses.find(second + "\r\n185\r\n"), std::string::npos);
  EXPECT_NE(wclasses.find("Junior\r\n0\r\n150\r\n"), std::string::npos);
}

TEST(RankletGameE2E, ZoomLogsDefensesAndExports) {
  LoadedGame expected;
  const int t = 1;
  const auto lines = expected.Contenders(t, 8);
  // Two heading lines and six contenders, because the script opens the log at position 6.
  ASSERT_GE(lines.size(), 8u) << "the sample game's first title needs six contenders";
  // An unused entry 0 lets logs[k] belong to position k. The number in a log's name comes from
  // contenderOrder, which the Contenders call above has just filled.
  std::vector<std::string> logs(1);
  for (int k = 1; k <= 6; ++k)
    logs.push_back("log" + std::to_string(expected.s.ratings.contenderOrder[k]) + ".log");
  ranklet::ShowLastDefenses(expected.s, t);
  const std::string defenses = expected.game.Read("title.log");

  // A second, identical game, so the files checked below were written by the executable and not by
  // the engine calls above.
  GeneratedGame game;
  const PluginRun run = game.Ranklet(
      "select 1023 0\n"
      "settext 1090 \"8\"\n"
      "blur 1090\n"
      "dblclick 1024 0\n"
      "dblclick 1024 1\n"
      "dblclick 1024 2\n"  // position 1
      "dblclick 1024 7\n"  // position 6
      "click 1086\n"
      "dump 1087\n"
      "dblclick 1087 0\n"
      "dblclick 1087 6\n"  // position 5
      "dblclick 1087 7\n"  // position 6: past the zoom's five
      "click 1088\n"
      "click 1089\n"
      "click 1091\n"
      "click 1027\n");
  std::vector<std::string> opened;
  for (const auto* e : run.Events("open")) opened.push_back((*e)["file"].AsString());
  EXPECT_EQ(opened, (std::vector<std::string>{logs[1], logs[6], logs[5], "title.log",
                                              "contenders.txt", "KAVRNKLT\\ratings.tmp"}));
  EXPECT_EQ((*run.LastDump(1087))["items"].Strings(), lines);
  EXPECT_TRUE(game.Exists(logs[6]));
  EXPECT_FALSE(defenses.empty());
  EXPECT_EQ(game.Read("title.log"), defenses);
  // The lines were converted to UTF-8 for the dumps, so the file is converted too. The ratings
  // report below is compared in cp1252 on both sides.
  EXPECT_EQ(U(game.Read("contenders.txt")), Joined(lines));
  EXPECT_EQ(game.Read("KAVRNKLT/ratings.tmp"),
            Joined(ratings::RatingsReportLines(expected.s.db, database::RatingsType::Singles, 0,
                                               false, expected.s.view)));
}

}  // namespace
}  // namespace kav::testing
