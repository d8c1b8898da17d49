// The Ranklet's main window through the real executable with the script backend: its first
// state, leaving it, the help page and the contender count kept in conf.cnf.
#include <gtest/gtest.h>

#include "support/run_plugin.h"
#include "support/temp_dir.h"

namespace kav::testing {
namespace {

const std::vector<std::string> kRankletArgs = {".\\plugins", "KAVRNKLT", "1"};

// A game folder "game", known by its (empty) roster file, with the shared "data" folder beside
// it.
struct GameFolders {
  TempDir dir;
  std::filesystem::path Game() const { return dir.Path() / "game"; }
  // There is no brand, weight class or conf.cnf file here, so a first run shows the defaults built
  // into the program.
  GameFolders() {
    std::filesystem::create_directories(dir.Path() / "data");
    dir.Write("game/circdb.dat", "");
  }
};

// Unlike the runs on a generated game, this checks neither the exit code nor error events, so a
// test that depends on them checks them itself.
PluginRun RunRanklet(const GameFolders& game, const std::string& script) {
  return RunPluginScript(game.Game(), script, kRankletArgs);
}

TEST(RankletWindowE2E, StartsWithAllSelectedAndTheDefaultOptions) {
  GameFolders game;
  // A dump without a control number reports the controls of the window, so a single command serves
  // each LastDump below.
  const PluginRun run = RunRanklet(game, "dump\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto dialogs = run.Events("dialog");
  ASSERT_EQ(dialogs.size(), 1u) << run.output;
  EXPECT_EQ((*dialogs[0])["caption"].AsString(), "KAV Ranklet 1.98");

  // The options that start switched on: singles, both genders, the record, the first sort key and
  // the order that is not inverted. The next loop checks that the others are off.
  for (int option : {1002, 1011, 1040, 1057, 1063})
    EXPECT_TRUE((*run.LastDump(option))["checked"].AsBool()) << option;
  for (int option : {1003, 1004, 1007, 1009, 1010, 1056, 1058, 1059, 1060, 1061, 1064})
    EXPECT_FALSE((*run.LastDump(option))["checked"].AsBool()) << option;
  const JsonValue& classes = *run.LastDump(1013);
  // Without a class file the list still has its "All" row, which runs from 0 to 999.
  ASSERT_EQ(classes["rows"].size(), 1u);
  EXPECT_EQ(classes["rows"][0].Strings(), (std::vector<std::string>{"All", "0", "999"}));
  EXPECT_EQ(classes["selected"].Ints(), (std::vector<int>{0}));
  EXPECT_EQ((*run.LastDump(1079))["items"].Strings(), (std::vector<std::string>{"All"}));
  EXPECT_EQ((*run.LastDump(1079))["selected"].Ints(), (std::vector<int>{0}));
  EXPECT_EQ((*run.LastDump(1024))["items"].size(), 0u);
  // The default count when there is no conf.cnf.
  EXPECT_EQ((*run.LastDump(1090))["text"].AsString(), "5");
  EXPECT_EQ((*run.LastDump(1026))["text"].AsString(), "Top Contender List      Show:");
}

TEST(RankletWindowE2E, ExitAsksWithNoAsDefaultAndTheCloseBoxDoesNot) {
  GameFolders game;
  // The first click has no answer prepared, so the box returns its default, No. The second click
  // uses the "answer yes" given before it.
  const PluginRun asked = RunRanklet(game,
                                     "click 1028\n"
                                     "dump 1090\n"
                                     "answer yes\n"
                                     "click 1028\n"
                                     "dump 1090\n");
  const auto boxes = asked.Events("msgbox");
  ASSERT_EQ(boxes.size(), 2u) << asked.output;
  for (const auto* box : boxes) {
    EXPECT_EQ((*box)["text"].AsString(), "Do you really want to exit the program?");
    EXPECT_EQ((*box)["buttons"].AsString(), "yesno");
    EXPECT_EQ((*box)["icon"].AsString(), "question");
    EXPECT_EQ((*box)["caption"].AsString(), "KAV Ranklet 1.98");
  }
  EXPECT_EQ((*boxes[0])["answer"].AsString(), "no");
  // No kept the window open; Yes closed it before the last dump.
  EXPECT_EQ(asked.Events("dump").size(), 1u);
  // Leaving through Exit closes the window with result 1.
  EXPECT_EQ((*asked.Events("closed").back())["result"].AsNumber(), 1);

  // The close box ends the program without a question, and the exit code is still 0.
  const PluginRun closed = RunRanklet(game, "close\n");
  EXPECT_TRUE(closed.Events("msgbox").empty());
  ASSERT_EQ(closed.Events("closed").size(), 1u);
  EXPECT_EQ(closed.exitCode, 0);
}

TEST(RankletWindowE2E, BrowseHelpShowsTheReadmeBesideTheGameFolder) {
  GameFolders game;
  // The capitals differ from the ".\\plugins" argument, so the page must also be found where the
  // file system tells upper and lower case apart.
  std::filesystem::create_directories(game.dir.Path() / "Plugins");
  game.dir.Write("Plugins/ReadMeWC.htm", "<html></html>");
  const PluginRun run = RunRanklet(game, "click 1029\ndump 1090\n");
  const auto help = run.Events("help");
  ASSERT_EQ(help.size(), 1u) << run.output;
  const std::filesystem::path page = HostPath((*help[0])["page"].AsString());
  EXPECT_TRUE(std::filesystem::equivalent(page, game.dir.Path() / "Plugins" / "ReadMeWC.htm"))
      << page;
  EXPECT_EQ(run.Events("dump").size(), 1u);  // the Ranklet goes on after the help window
}

TEST(RankletWindowE2E, TheContenderCountIsKeptInConfCnf) {
  GameFolders game;
  game.dir.Write("game/KAVRNKLT/conf.cnf", "9\r\n");
  // The typed 250 is cut to 100 once the box loses the focus. The first dump shows the 9 from the
  // file, the last one the corrected text, and the file keeps 100.
  const PluginRun run = RunRanklet(game,
                                   "dump 1090\n"
                                   "settext 1090 \"250\"\n"
                                   "blur 1090\n"
                                   "dump 1090\n");
  EXPECT_EQ((*run.Events("dump")[0])["text"].AsString(), "9");
  EXPECT_EQ((*run.LastDump(1090))["text"].AsString(), "100");
  EXPECT_EQ(game.dir.Read("game/KAVRNKLT/conf.cnf"), "100\r\n");

  // An empty box is saved as 0. The next run uses the same folder and so reads that 0 back.
  const PluginRun cleared = RunRanklet(game, "settext 1090 \"\"\nblur 1090\n");
  EXPECT_EQ(game.dir.Read("game/KAVRNKLT/conf.cnf"), "0\r\n");
  const PluginRun next = RunRanklet(game, "dump 1090\n");
  EXPECT_EQ((*next.LastDump(1090))["text"].AsString(), "5");  // a stored 0 means 5
}

}  // namespace
}  // namespace kav::testing
