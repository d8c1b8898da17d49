// Start-up and shutdown of the real executable, driven by the script backend.
#include <gtest/gtest.h>

#include "support/run_plugin.h"
#include "support/temp_dir.h"

namespace kav::testing {
namespace {

std::size_t FileCount(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(folder);
       it != std::filesystem::recursive_directory_iterator(); ++it)
    n += it->is_regular_file();
  return n;
}

// A game folder with the shared data folder beside it, where the exit save writes wclasses.dat.
std::filesystem::path GameFolder(const TempDir& dir) {
  dir.Write("data/.keep", "");
  dir.Write("game/.keep", "");
  return dir.Path() / "game";
}

TEST(StartupE2E, WithoutADataFolderItRefusesAndWritesNothing) {
  TempDir dir;
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"alone"}}) {
    const PluginRun run = RunPluginScript(dir.Path(), "", args);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.events.size(), 1u) << run.output;
    const JsonValue& box = run.events[0];
    EXPECT_EQ(box["event"].AsString(), "msgbox");
    EXPECT_EQ(box["caption"].AsString(), "KAV Plugin Library");
    EXPECT_EQ(box["text"].AsString(),
              "KAV plugins can't be run on their own. Please run this plugin from within KAV.");
    EXPECT_EQ(box["buttons"].AsString(), "ok");
    EXPECT_EQ(box["icon"].AsString(), "none");
    EXPECT_EQ(FileCount(dir.Path()), 0u);
  }
}

TEST(StartupE2E, TheDataFolderChoosesTheToolAndItsCaption) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"KAVRNKLT", "KAV Ranklet 1.98"},
      {"kavrnklt", "KAV Ranklet 1.98"},
      {"KAVCHRNX", "KAV Chronix 1.5"},
  };
  for (const auto& [folder, caption] : cases) {
    TempDir dir;
    const PluginRun run = RunPluginScript(dir.Path(), "close\n", {".\\plugins", folder, "1"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const auto progress = run.Events("progress");
    ASSERT_FALSE(progress.empty()) << run.output;
    EXPECT_EQ((*progress[0])["caption"].AsString(), "Loading And Parsing Data... Please Wait...");
    EXPECT_EQ((*progress[0])["steps"].AsNumber(), 9);
    const auto dialogs = run.Events("dialog");
    ASSERT_FALSE(dialogs.empty()) << run.output;
    EXPECT_EQ((*dialogs[0])["caption"].AsString(), caption);
  }
}

TEST(StartupE2E, TheContenderCountRoundTripsAndTheHistoryFolderIsEmptied) {
  TempDir dir;
  const auto game = GameFolder(dir);
  dir.Write("game/KAVRNKLT/conf.cnf", "12\r\n");
  dir.Write("game/tempwlr/Someone.dat", "x\r\n");
  dir.Write("game/tempwlr/keep/inner.dat", "x\r\n");
  const PluginRun run = RunPluginScript(game, "close\n", {".\\plugins", "KAVRNKLT", "1"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Events("msgbox").empty()) << run.output;
  EXPECT_EQ(dir.Read("game/KAVRNKLT/conf.cnf"), "12\r\n");
  EXPECT_FALSE(dir.Exists("game/tempwlr/Someone.dat"));
  EXPECT_TRUE(dir.Exists("game/tempwlr/keep/inner.dat"));  // subfolders stay
}

TEST(StartupE2E, AMissingConfFileGivesFiveAndIsWrittenAtExit) {
  TempDir dir;
  const PluginRun run = RunPluginScript(GameFolder(dir), "", {".\\plugins", "KAVCHRNX", "1"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(dir.Read("game/KAVCHRNX/conf.cnf"), "5\r\n");
}

TEST(StartupE2E, HelpAndVersion) {
  TempDir dir;
  const PluginRun help = RunCommand(dir.Path(), {KAV_PLUGIN_EXE, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--script"), std::string::npos);
  const PluginRun version = RunCommand(dir.Path(), {KAV_PLUGIN_EXE, "--version"});
  EXPECT_EQ(version.output, "KAV Ranklet 1.98\nKAV Chronix 1.5\n");
}

TEST(StartupE2E, ABadScriptEndsWithExitCodeTwo) {
  TempDir dir;
  const PluginRun run =
      RunPluginScript(GameFolder(dir), "click 99999\n", {".\\plugins", "KAVRNKLT", "1"});
  EXPECT_EQ(run.exitCode, 2);
  const auto errors = run.Events("error");
  ASSERT_EQ(errors.size(), 1u) << run.output;
  EXPECT_EQ((*errors[0])["line"].AsNumber(), 1);
  // Shutdown still ran: the contender count was written.
  EXPECT_EQ(dir.Read("game/KAVRNKLT/conf.cnf"), "5\r\n");
}

}  // namespace
}  // namespace kav::testing
