// Start-up and shutdown of the real executable, driven by the script backend.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "ranklet/control_ids.h"
#include "support/run_plugin.h"
#include "support/temp_dir.h"
#include "support/temp_game.h"

namespace kav::testing {
namespace {

// Counts regular files at any depth. Folders are not counted, so a run that only created folders
// would still give 0.
std::size_t FileCount(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(folder);
       it != std::filesystem::recursive_directory_iterator(); ++it)
    n += it->is_regular_file();
  return n;
}

// A game folder (as yet without the game's files) with the shared data folder beside it, where
// the exit save writes wclasses.dat.
std::filesystem::path GameFolder(const TempDir& dir) {
  dir.Write("data/.keep", "");
  dir.Write("game/.keep", "");
  return dir.Path() / "game";
}

TEST(StartupE2E, WithoutADataFolderItRefusesAndWritesNothing) {
  TempDir dir;
  // Neither an empty command line nor a single word has a second token to name the data folder.
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"alone"}}) {
    const PluginRun run = RunPluginScript(dir.Path(), "", args);
    EXPECT_EQ(run.exitCode, 0);
    // Exactly one event means that no progress or dialog event came before or after the box. It is
    // an ASSERT because events[0] is read next.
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

// Every entry below a folder with the bytes of its files ("/" for a folder).
std::map<std::string, std::string> Tree(const std::filesystem::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(e.path(), folder).generic_string();
    std::ifstream in(e.path(), std::ios::binary);
    tree[name] =
        e.is_directory() ? std::string("/") : std::string(std::istreambuf_iterator<char>(in), {});
  }
  return tree;
}

// Started with the game's words in a folder that is no running game's, the plugin says where it
// was started and what such a folder holds, and leaves the folder and the one above untouched.
TEST(StartupE2E, AFolderWithoutAGameIsRefusedAndLeftAlone) {
  TempGame game({.seed = 2, .wrestlers = 20, .cards = 5});
  ASSERT_TRUE(game.Ok());
  TempDir empty;
  std::filesystem::create_directories(empty.Path() / "inner");
  const std::vector<std::pair<std::filesystem::path, std::filesystem::path>> places = {
      {empty.Path() / "inner", empty.Path()},  // an empty folder
      {game.Root(), game.Root()},              // the game's main folder instead of game/
      {game.Data(), game.Root()},              // its shared data folder
  };
  for (const auto& [folder, watched] : places) {
    for (const char* tool : {"KAVRNKLT", "KAVCHRNX"}) {
      SCOPED_TRACE(folder.string() + " " + tool);
      const auto before = Tree(watched);
      const PluginRun run = RunPluginScript(folder, "close\n", {".\\plugins", tool, "1"});
      EXPECT_EQ(run.exitCode, 0) << run.errors;
      ASSERT_EQ(run.events.size(), 1u) << run.output;
      const JsonValue& box = run.events[0];
      EXPECT_EQ(box["event"].AsString(), "msgbox");
      EXPECT_EQ(box["caption"].AsString(),
                std::string(tool) == "KAVRNKLT" ? "KAV Ranklet 1.98" : "KAV Chronix 1.5");
      EXPECT_EQ(box["buttons"].AsString(), "ok");
      EXPECT_EQ(box["icon"].AsString(), "warning");
      // The text names the folder tried on a line of its own, and the game's files.
      const std::string text = box["text"].AsString();
      const auto start = text.find("\n\n"), end = text.find("\n\n", start + 2);
      ASSERT_NE(end, std::string::npos) << text;
      std::error_code ec;
      EXPECT_TRUE(std::filesystem::equivalent(HostPath(text.substr(start + 2, end - start - 2)),
                                              folder, ec))
          << text;
      EXPECT_NE(text.find("circdb.dat"), std::string::npos) << text;
      EXPECT_NE(text.find("card.inf"), std::string::npos) << text;
      EXPECT_EQ(Tree(watched), before);
    }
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
    dir.Write("circdb.dat", "");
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
  dir.Write("game/card.inf", "");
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

// The history's files go to a cleaner that outlives the run: after the run tempwlr holds none,
// the cleaner's folder goes soon after, and what a dead run's cleaner left is gone at the next
// start.
TEST(StartupE2E, TheHistoryFolderHoldsNoFilesAfterTheRunAndDeadRunsLeftoversGo) {
  TempDir dir;
  const auto game = GameFolder(dir);
  dir.Write("game/card.inf", "");
  for (const char* name : {"Someone.dat", "A Title_raw.log", "A Title_expanded.log"})
    dir.Write(std::string("game/tempwlr/") + name, std::string(100000, 'x'));
  dir.Write("game/tempwlr.kavdel.4999999/Someone.dat", "x\r\n");  // no process has this id
  const PluginRun run = RunPluginScript(game, "close\n", {".\\plugins", "KAVRNKLT", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(std::filesystem::is_directory(game / "tempwlr"));
  EXPECT_EQ(FileCount(game / "tempwlr"), 0u);
  EXPECT_FALSE(dir.Exists("game/tempwlr.kavdel.4999999"));
  const std::vector<std::string> left = MovedFoldersLeft(game);
  EXPECT_TRUE(left.empty()) << left.front();
}

TEST(StartupE2E, AMissingConfFileGivesFiveAndIsWrittenAtExit) {
  TempDir dir;
  const auto game = GameFolder(dir);
  dir.Write("game/CIRCDB.DAT", "");  // the game's names in any letter case
  const PluginRun run = RunPluginScript(game, "", {".\\plugins", "KAVCHRNX", "1"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(dir.Read("game/KAVCHRNX/conf.cnf"), "5\r\n");
}

// --help and --version wherever they stand; an unknown "--" option is an error on standard error
// with exit code 2. None of them touches the folder.
TEST(StartupE2E, TheCommandLinesOptions) {
  TempDir dir;
  dir.Write("circdb.dat", "");
  const auto before = Tree(dir.Path());
  const std::vector<std::vector<std::string>> helps = {
      {"--help"}, {".\\plugins", "KAVRNKLT", "1", "--help"}, {"--script", "x", "--help", "--foo"}};
  for (const auto& args : helps) {
    const PluginRun run = RunPluginWords(dir.Path(), args);
    EXPECT_EQ(run.exitCode, 0) << args.back();
    EXPECT_TRUE(run.output.starts_with("usage: kavplugin")) << run.output;
    EXPECT_NE(run.output.find("--script FILE"), std::string::npos);
  }
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--version"}, {".\\plugins", "KAVCHRNX", "--version", "1"}}) {
    const PluginRun run = RunPluginWords(dir.Path(), args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "KAV Ranklet 1.98\nKAV Chronix 1.5\n");
  }
  for (const auto& [args, named] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--foo"}, "--foo"},
           {{".\\plugins", "KAVRNKLT", "1", "--verbose"}, "--verbose"},
           {{"--script", "-", "--window", ".\\plugins", "KAVRNKLT"}, "--window"}}) {
    const PluginRun run = RunPluginWords(dir.Path(), args, "close\n");
    EXPECT_EQ(run.exitCode, 2) << named;
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find("unknown option " + named), std::string::npos) << run.errors;
  }
  EXPECT_EQ(Tree(dir.Path()), before);
}

const std::string kDumpCount = "dump " + std::to_string(ranklet::id::kContenderCount) + "\n";

// The script is the caller's own input: a pipe (standard input, or a named pipe) is read to its
// end; a script that cannot be read is named with the reason.
TEST(StartupE2E, TheScriptFromAPipe) {
  TempDir dir;
  dir.Write("circdb.dat", "");
  const auto expectRanklet = [](const PluginRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const auto dialogs = run.Events("dialog");
    ASSERT_FALSE(dialogs.empty()) << run.output;
    EXPECT_EQ((*dialogs[0])["caption"].AsString(), "KAV Ranklet 1.98");
    ASSERT_NE(run.LastDump(ranklet::id::kContenderCount), nullptr) << run.output;
  };
  expectRanklet(RunPluginWords(dir.Path(), {"--script", "-", ".\\plugins", "KAVRNKLT", "1"},
                               kDumpCount + "close\n"));

  const std::filesystem::path fifo = dir.Path() / "script.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);  // waits for the plugin to open it
    out << kDumpCount << std::flush;
    out << "close\n";
  });
  const PluginRun fromFifo =
      RunPluginWords(dir.Path(), {"--script", fifo.string(), ".\\plugins", "KAVRNKLT", "1"});
  // A plugin that never opened the pipe leaves the writer waiting: a reader of our own lets it
  // go on (and the test fail on the run's output), held until the writer is done.
  const int release = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  if (release >= 0) close(release);
  expectRanklet(fromFifo);

  const PluginRun folder =
      RunPluginWords(dir.Path(), {"--script", dir.Path().string(), ".\\plugins", "KAVRNKLT"});
  EXPECT_EQ(folder.exitCode, 2);
  EXPECT_NE(folder.errors.find("cannot read the script"), std::string::npos) << folder.errors;
  EXPECT_NE(folder.errors.find(": "), std::string::npos) << folder.errors;  // and why
}

TEST(StartupE2E, ABadScriptEndsWithExitCodeTwo) {
  TempDir dir;
  dir.Write("game/circdb.dat", "");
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
