// Our own commands through the real executable on a generated game: the exports against what
// the windows show (script backend dumps), the site's pages and links, the tools opened on a
// game folder, the refusals with exit code 2, and the player's folders left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_plugin.h"
#include "support/temp_game.h"

namespace kav::testing {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Runs kavplugin with the arguments in the game's root folder (paths are given relative to it,
// so that they read the same to the Windows executable under Wine).
PluginRun Kav(const fs::path& folder, const std::vector<std::string>& args) {
  std::vector<std::string> argv = PluginCommand();
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(folder, argv);
}

// RFC 4180 text as rows of fields.
Rows ParseCsv(const std::string& text) {
  Rows rows(1);
  std::string field;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
        field += text[++i];
      else if (c == '"')
        quoted = false;
      else
        field += c;
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      rows.back().push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
      ++i;
    } else {
      field += c;
    }
  }
  (void)any;
  if (!rows.back().empty() || !field.empty())
    rows.back().push_back(field);
  else
    rows.pop_back();
  return rows;
}

Rows DumpRows(const JsonValue& dump) {
  Rows rows;
  for (const auto& row : dump["rows"].array) rows.push_back(row.Strings());
  return rows;
}

std::vector<const JsonValue*> Dumps(const PluginRun& run, int id) {
  std::vector<const JsonValue*> found;
  for (const JsonValue* e : run.Events("dump"))
    if ((*e)["id"].AsNumber() == id) found.push_back(e);
  return found;
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).generic_string();
    if (e.is_directory()) {
      files[name + "/"] = "";
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[name] = bytes.str();
  }
  return files;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  return out + "\"";
}

std::string HtmlText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// One generated game for the whole suite (the tests only read it; each checks it stays so).
class Commands : public ::testing::Test {
 protected:
  // The windows write the game's files at their end, so they run on a second game of the
  // same bytes.
  static void SetUpTestSuite() {
    game = new TempGame(kSize);
    windowGame = new TempGame(kSize);
  }
  static void TearDownTestSuite() {
    delete game;
    delete windowGame;
    game = windowGame = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(game->Ok() && windowGame->Ok());
    before = Snapshot(game->Root());
  }
  void TearDown() override { EXPECT_TRUE(Snapshot(game->Root()) == before) << "game changed"; }

  static Rows Export(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"export"};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--game", "game"});
    const PluginRun run = Kav(game->Root(), all);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return ParseCsv(run.output);
  }
  static PluginRun Window(const std::string& tool, const std::string& script) {
    return RunPluginScript(windowGame->Game(), script, {".\\plugins", tool, "1"});
  }

  static constexpr GameSize kSize{.seed = 11, .wrestlers = 70, .cards = 90};
  static TempGame* game;
  static TempGame* windowGame;
  std::map<std::string, std::string> before;
};
TempGame* Commands::game = nullptr;
TempGame* Commands::windowGame = nullptr;

TEST_F(Commands, RatingsExportIsTheRatingsTableForEveryChoice) {
  // Option buttons: type, gender, order, direction; the export's options for the same choice.
  const struct {
    std::string clicks;
    std::vector<std::string> options;
  } cases[] = {
      {"click 1002\nclick 1011\nclick 1057\nclick 1063\n", {}},
      {"click 1003\nclick 1011\nclick 1058\nclick 1064\n",
       {"--type", "tag", "--sort", "name", "--inverted"}},
      {"click 1004\nclick 1011\nclick 1056\nclick 1063\n", {"--type", "six-man", "--sort", "wins"}},
      {"click 1007\nclick 1009\nclick 1061\nclick 1064\n",
       {"--type", "overall", "--gender", "male", "--sort", "streak", "--inverted"}},
      {"click 1002\nclick 1010\nclick 1059\nclick 1063\n",
       {"--gender", "female", "--sort", "losses"}},
  };
  std::string script;
  for (const auto& c : cases) script += c.clicks + "dump 1014\n";
  const PluginRun window = Window("KAVRNKLT", script);
  const auto dumps = Dumps(window, 1014);
  ASSERT_EQ(dumps.size(), std::size(cases)) << window.output;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Rows exported = Export([&] {
      std::vector<std::string> a = {"ratings"};
      a.insert(a.end(), cases[i].options.begin(), cases[i].options.end());
      return a;
    }());
    ASSERT_FALSE(exported.empty());
    EXPECT_EQ(exported[0],
              (std::vector<std::string>{"rank", "name", "wins", "losses", "draws", "streak"}));
    exported.erase(exported.begin());
    EXPECT_FALSE(exported.empty()) << i;
    EXPECT_EQ(exported, DumpRows(*dumps[i])) << "case " << i;
  }
  const Rows bare = Export({"ratings", "--no-record"});
  EXPECT_EQ(bare[0], (std::vector<std::string>{"rank", "name"}));
}

TEST_F(Commands, RatingsExportFollowsAWeightClassAndABrandByName) {
  const PluginRun lists = Window("KAVRNKLT", "dump 1013\ndump 1079\n");
  const Rows classes = DumpRows(*lists.LastDump(1013));
  const auto brands = (*lists.LastDump(1079))["items"].Strings();
  ASSERT_GE(classes.size(), 2u);
  ASSERT_GE(brands.size(), 2u);
  const PluginRun window = Window(
      "KAVRNKLT", "click 1003\nclick 1011\nclick 1057\nclick 1063\nselect 1079 1\nselect 1013 " +
                      std::to_string(classes.size() - 1) + "\ndump 1014\n");
  Rows exported =
      Export({"ratings", "--type", "tag", "--class", classes.back()[0], "--brand", brands[1]});
  exported.erase(exported.begin());
  EXPECT_FALSE(exported.empty());
  EXPECT_EQ(exported, DumpRows(*window.LastDump(1014)));
  // The names are found in any letter case.
  std::string upper = brands[1];
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Rows again = Export({"ratings", "--type", "tag", "--class", classes.back()[0], "--brand", upper});
  again.erase(again.begin());
  EXPECT_EQ(again, exported);
}

TEST_F(Commands, ContendersExportIsTheContenderListOfEveryTitle) {
  const PluginRun titles = Window("KAVRNKLT", "dump 1023\n");
  const auto names = (*titles.LastDump(1023))["items"].Strings();
  ASSERT_FALSE(names.empty());
  std::string script;
  for (std::size_t t = 0; t < names.size(); ++t)
    script += "select 1023 " + std::to_string(t) + "\ndump 1024\n";
  const PluginRun window = Window("KAVRNKLT", script);
  const auto dumps = Dumps(window, 1024);
  ASSERT_EQ(dumps.size(), names.size());
  const Rows exported = Export({"contenders"});
  for (std::size_t t = 0; t < names.size(); ++t) {
    const auto items = (*dumps[t])["items"].Strings();
    std::vector<std::string> lines;
    for (const auto& row : exported)
      if (row[0] == names[t]) {
        if (row[1] == "0") {
          lines.push_back(row[2]);
          continue;
        }
        lines.push_back(row[2] + " (" + (row[3][0] == '-' ? "" : "+") + row[3] + ")");
      }
    ASSERT_GE(items.size(), 2u);
    ASSERT_FALSE(lines.empty()) << names[t];
    EXPECT_NE(items[0].find(lines[0]), std::string::npos) << items[0];
    EXPECT_EQ(std::vector<std::string>(items.begin() + 2, items.end()),
              std::vector<std::string>(lines.begin() + 1, lines.end()))
        << names[t];
  }
}

TEST_F(Commands, RecordsExportIsTheRecordsTableOfEveryWrestler) {
  const PluginRun list = Window("KAVCHRNX", "click 1115\ndump 1093\n");
  const auto wrestlers = (*list.LastDump(1093))["items"].Strings();
  ASSERT_GT(wrestlers.size(), 10u);
  std::string script = "click 1115\n";
  for (std::size_t i = 0; i < wrestlers.size(); ++i)
    script += "select 1093 " + std::to_string(i) + "\ndump 1014\n";
  const PluginRun window = Window("KAVCHRNX", script);
  const auto dumps = Dumps(window, 1014);
  ASSERT_EQ(dumps.size(), wrestlers.size());
  Rows exported = Export({"records", "--wrestlers", "all"});
  ASSERT_EQ(exported[0], (std::vector<std::string>{"wrestler", "rank", "opponent", "matches",
                                                   "wins", "losses", "draws", "score"}));
  std::map<std::string, Rows> byWrestler;
  for (std::size_t r = 1; r < exported.size(); ++r) {
    const auto& row = exported[r];
    const std::string score = row[7][0] == '-' || row[7] == "0" ? row[7] : "+" + row[7];
    byWrestler[row[0]].push_back({row[1], row[2], row[4], row[5], row[6], score});
    EXPECT_EQ(std::stoi(row[3]), std::stoi(row[4]) + std::stoi(row[5]) + std::stoi(row[6]));
  }
  for (std::size_t i = 0; i < wrestlers.size(); ++i)
    EXPECT_EQ(byWrestler[wrestlers[i]], DumpRows(*dumps[i])) << wrestlers[i];

  // Singles only, for one wrestler: the window's "Singles Only" option.
  const PluginRun singles = Window(
      "KAVCHRNX", "click 1115\nselect 1093 \"" + wrestlers[0] + "\"\nclick 1096\ndump 1014\n");
  const Rows one = Export({"records", "--wrestler", wrestlers[0], "--matches", "singles"});
  Rows shown;
  for (std::size_t r = 1; r < one.size(); ++r)
    shown.push_back({one[r][1], one[r][2], one[r][4], one[r][5], one[r][6],
                     one[r][7][0] == '-' || one[r][7] == "0" ? one[r][7] : "+" + one[r][7]});
  EXPECT_EQ(shown, DumpRows(*singles.LastDump(1014)));
}

TEST_F(Commands, MatchesExportListsTheMatchesTheWindowShowsAgainstAnOpponent) {
  const PluginRun list = Window("KAVCHRNX", "click 1115\ndump 1093\n");
  const auto wrestlers = (*list.LastDump(1093))["items"].Strings();
  ASSERT_FALSE(wrestlers.empty());
  const std::string w = wrestlers[wrestlers.size() / 2];
  const PluginRun records = Window(
      "KAVCHRNX", "click 1115\nselect 1093 \"" + w + "\"\ndump 1014\nselect 1014 0\ndump 1094\n");
  const Rows table = DumpRows(*records.LastDump(1014));
  ASSERT_FALSE(table.empty());
  const std::string opponent = table[0][1];
  const auto lines = (*records.LastDump(1094))["items"].Strings();
  std::vector<std::string> heads;
  for (const auto& l : lines)
    if (l.rfind("At \"", 0) == 0) heads.push_back(l);

  const Rows against = Export({"matches", "--wrestler", w, "--opponent", opponent});
  ASSERT_EQ(against[0], (std::vector<std::string>{"wrestler", "card", "card_label", "header",
                                                  "result", "opponents", "text", "notes"}));
  ASSERT_EQ(against.size() - 1, heads.size());
  for (std::size_t i = 1; i < against.size(); ++i) {
    EXPECT_EQ(heads[i - 1].rfind("At \"" + against[i][2] + "\" (" + against[i][1], 0), 0u)
        << heads[i - 1];
    EXPECT_NE(against[i][5].find(opponent), std::string::npos);
  }
  const Rows all = Export({"matches", "--wrestler", w});
  EXPECT_GE(all.size(), against.size());
  int wins = 0, losses = 0;
  for (std::size_t i = 1; i < all.size(); ++i) {
    wins += all[i][4] == "win";
    losses += all[i][4] == "loss";
  }
  EXPECT_GT(wins + losses, 0);
}

TEST_F(Commands, TitlesExportIsTheHoldersTableOfEveryTitle) {
  const PluginRun first = Window("KAVCHRNX", "click 1102\ndump 1100\n");
  const Rows titleRows = DumpRows(*first.LastDump(1100));
  ASSERT_FALSE(titleRows.empty());
  std::string script = "click 1102\n";
  for (std::size_t t = 0; t < titleRows.size(); ++t)
    script += "select 1100 " + std::to_string(t) + "\ndump 1101\n";
  const PluginRun window = Window("KAVCHRNX", script);
  const auto dumps = Dumps(window, 1101);
  const Rows exported = Export({"titles"});
  std::size_t reigns = 0;
  for (std::size_t t = 0; t < titleRows.size(); ++t) {
    Rows expected;
    for (std::size_t r = 1; r < exported.size(); ++r)
      if (exported[r][0] == titleRows[t][0])
        expected.insert(expected.begin(), {exported[r][1], exported[r][2],
                                           exported[r][10] + (exported[r][11] == "true" ? "+" : ""),
                                           exported[r][12]});
    reigns += expected.size();
    EXPECT_EQ(expected, DumpRows(*dumps[dumps.size() - titleRows.size() + t])) << titleRows[t][0];
    EXPECT_EQ(std::to_string(expected.size()), titleRows[t][3]) << "changes";
  }
  EXPECT_GT(reigns, 0u);
  const Rows one = Export({"titles", "--title", titleRows[0][0], "--format", "csv"});
  for (std::size_t r = 1; r < one.size(); ++r) EXPECT_EQ(one[r][0], titleRows[0][0]);
}

TEST_F(Commands, JsonHoldsTheSameRecordsAsCsv) {
  const Rows csv = Export({"titles"});
  const PluginRun json =
      Kav(game->Root(), {"export", "titles", "--game", "game", "--format", "json"});
  ASSERT_EQ(json.exitCode, 0) << json.errors;
  const JsonValue parsed = ParseJson(json.output);
  ASSERT_EQ(parsed.size(), csv.size() - 1);
  for (std::size_t r = 1; r < csv.size(); ++r) {
    EXPECT_EQ(parsed[r - 1]["holder"].AsString(), csv[r][2]);
    EXPECT_EQ(parsed[r - 1]["cards"].AsNumber(), std::stod(csv[r][10]));
    EXPECT_EQ(parsed[r - 1]["current"].AsBool(), csv[r][11] == "true");
  }
}

TEST_F(Commands, OutputGoesToTheFileAndProgressToStandardError) {
  TempDir out;
  const fs::path file = out.Path() / "ratings.csv";
  const PluginRun run = Kav(game->Root(), {"export", "ratings", "--game", "game", "--output",
                                           fs::relative(file, game->Root()).string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(ReadFile(file).rfind("rank,name,wins", 0), 0u);
  EXPECT_NE(run.errors.find("Loading the game"), std::string::npos);
}

TEST_F(Commands, MistakesAreNamedAndExitWithTwo) {
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"export"}, "which export?"},
      {{"export", "champions", "--game", "game"}, "unknown export champions"},
      {{"export", "ratings", "--game", "game", "--colour", "red"}, "unknown option --colour"},
      {{"export", "ratings", "--game", "game", "--type", "triples"},
       "--type triples is not one of"},
      {{"export", "ratings", "--game", "game", "--format", "xml"}, "--format xml is not one of"},
      {{"export", "ratings", "--game", "game", "--class", "Nobody Weight"}, "no weight class"},
      {{"export", "contenders", "--game", "game", "--count", "zero"}, "--count zero"},
      {{"export", "titles", "--game", "game", "--title", "No Such Belt"}, "no title is named"},
      {{"export", "records", "--game", "game", "--wrestler", "Nobody Atall"}, "Nobody Atall"},
      {{"export", "matches", "--game", "game"}, "needs --wrestler"},
      {{"export", "ratings", "--game", "data"}, "is not a game folder"},
      {{"site", "--game", "game"}, "needs one output folder"},
      {{"site", "--game", "game", "--theme", "dark", "out"}, "unknown option --theme"},
      {{"ranklet", "data"}, "is not a game folder"},
      {{"chronix", "--fast"}, "unknown option --fast"},
  };
  for (const auto& c : cases) {
    const PluginRun run = Kav(game->Root(), c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[0] << " " << c.says;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
  // The refusal names the folder it tried.
  const PluginRun refused = Kav(game->Root(), {"export", "ratings", "--game", "data"});
  EXPECT_NE(refused.errors.find("data"), std::string::npos);
  EXPECT_NE(refused.errors.find("circdb.dat"), std::string::npos);
}

TEST_F(Commands, TheToolsOpenOnAGameFolderAsTheGameStartsThem) {
  // The installation folder (holding game/) and the game folder itself both work.
  for (const std::string folder : {".", "game"}) {
    TempGame copy({.seed = 11, .wrestlers = 70, .cards = 90});
    ASSERT_TRUE(copy.Ok());
    const fs::path script = copy.Root() / "script.txt";
    std::ofstream(script) << "dump 1023\nclick 1028\nanswer yes\n";
    const PluginRun ranklet = Kav(copy.Root(), {"--script", "script.txt", "ranklet", folder});
    EXPECT_EQ(ranklet.exitCode, 0) << ranklet.errors;
    ASSERT_FALSE(ranklet.Events("dialog").empty()) << ranklet.output << ranklet.errors;
    EXPECT_EQ((*ranklet.Events("dialog")[0])["caption"].AsString(), "KAV Ranklet 1.98");
    EXPECT_GT((*ranklet.LastDump(1023))["items"].size(), 0u);
    // It ran in the game folder: the Ranklet's data folder there holds its count.
    EXPECT_TRUE(fs::exists(copy.Game() / "KAVRNKLT" / "conf.cnf"));

    std::ofstream(script) << "click 1115\ndump 1093\n";
    const PluginRun chronix = Kav(copy.Root(), {"--script", "script.txt", "chronix", folder});
    EXPECT_EQ(chronix.exitCode, 0) << chronix.errors;
    ASSERT_FALSE(chronix.Events("dialog").empty()) << chronix.output << chronix.errors;
    EXPECT_EQ((*chronix.Events("dialog")[0])["caption"].AsString(), "KAV Chronix 1.5");
    EXPECT_GT((*chronix.LastDump(1093))["items"].size(), 10u);
  }
}

TEST_F(Commands, TheSiteHasAPagePerTitleAndWrestlerAndEveryLinkLeadsToAPage) {
  TempDir out;
  const std::string outDir = fs::relative(out.Path() / "site", game->Root()).string();
  const PluginRun run = Kav(game->Root(), {"site", "--game", "game", outDir});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const fs::path site = out.Path() / "site";
  for (const char* f : {"index.html", "style.css", "site.js", "search.js"})
    EXPECT_TRUE(fs::exists(site / f)) << f;

  const PluginRun list = Window("KAVCHRNX", "click 1115\ndump 1093\nclick 1102\ndump 1100\n");
  const auto wrestlers = (*list.LastDump(1093))["items"].Strings();
  const Rows titles = DumpRows(*list.LastDump(1100));
  std::size_t wrestlerPages = 0, titlePages = 0;
  for (const auto& e : fs::directory_iterator(site / "wrestlers"))
    wrestlerPages += e.is_regular_file();
  for (const auto& e : fs::directory_iterator(site / "titles")) titlePages += e.is_regular_file();
  EXPECT_EQ(wrestlerPages, wrestlers.size());
  EXPECT_EQ(titlePages, titles.size());

  const std::string search = ReadFile(site / "search.js");
  for (const auto& w : wrestlers)
    EXPECT_NE(search.find("[" + JsonText(w) + ","), std::string::npos) << w;

  // Every page: one stylesheet, no address outside the site, every link to a page that exists.
  const std::regex link("(href|src)=\"([^\"]*)\"");
  std::size_t links = 0, svgs = 0;
  for (const auto& e : fs::recursive_directory_iterator(site)) {
    if (e.path().extension() != ".html") continue;
    const std::string page = ReadFile(e.path());
    EXPECT_EQ(page.find("http:"), page.find("http://www.w3.org/2000/svg")) << e.path();
    EXPECT_EQ(page.find("https:"), std::string::npos) << e.path();
    svgs += page.find("<svg") != std::string::npos;
    for (std::sregex_iterator m(page.begin(), page.end(), link), end; m != end; ++m) {
      const fs::path target = e.path().parent_path() / (*m)[2].str();
      EXPECT_TRUE(fs::exists(target)) << (*m)[2].str() << " in " << e.path();
      ++links;
    }
  }
  EXPECT_GT(links, wrestlers.size());
  EXPECT_EQ(svgs, wrestlers.size() + titles.size());

  // A wrestler's page holds the records the window shows for him.
  const PluginRun records = Window("KAVCHRNX", "click 1115\nselect 1093 0\ndump 1014\n");
  std::string page;
  for (const auto& e : fs::directory_iterator(site / "wrestlers"))
    if (e.path().filename().string().rfind("w1-", 0) == 0) page = ReadFile(e.path());
  ASSERT_NE(page.find("<h1>" + HtmlText(wrestlers[0]) + "</h1>"), std::string::npos);
  for (const auto& row : DumpRows(*records.LastDump(1014)))
    EXPECT_NE(page.find(">" + HtmlText(row[1]) + "</a>"), std::string::npos) << row[1];
}

}  // namespace
}  // namespace kav::testing
