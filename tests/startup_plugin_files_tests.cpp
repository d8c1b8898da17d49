#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folder_cleaner.h"
#include "startup/plugin_files.h"
#include "support/run_plugin.h"
#include "support/temp_dir.h"

namespace kav::startup {
namespace {

using kav::testing::TempDir;

TEST(CardNameMap, EveryLineWithAnEqualsSignAddsOnePair) {
  TempDir dir;
  // The second "=" ends the name, so A=B=C gives A and B. The line without "=" is skipped, blanks
  // are kept, and either side may be empty.
  dir.Write("cardwre.map", "A=B=C\r\nNo pairs here\r\nD=\r\n E = F \r\n=G\r\n");
  platform::FileSystem fs(dir.Path());
  database::NameStore names;
  database::RunState run;
  ReadCardNameMap(fs, names, run);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& p : run.cardNameMap) pairs.emplace_back(p.cardName.Str(), p.rosterName.Str());
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{
                       {"A", "B"}, {"D", ""}, {" E ", " F "}, {"", "G"}}));
}

TEST(CardNameMap, AMissingFileGivesAnEmptyMap) {
  TempDir dir;
  platform::FileSystem fs(dir.Path());
  database::NameStore names;
  database::RunState run;
  ReadCardNameMap(fs, names, run);
  EXPECT_TRUE(run.cardNameMap.empty());
}

TEST(PluginSettings, ContenderCountAndRosterScope) {
  TempDir dir;
  platform::FileSystem fs(dir.Path());
  EXPECT_EQ(ReadContenderShowCount(fs, "KAVRNKLT"), 5);  // missing
  EXPECT_EQ(ReadRosterScope(fs), 0);                     // missing
  dir.Write("KAVRNKLT/conf.cnf", "0\r\n");
  EXPECT_EQ(ReadContenderShowCount(fs, "KAVRNKLT"), 5);
  WriteContenderShowCount(fs, "KAVRNKLT", 12);
  EXPECT_EQ(dir.Read("KAVRNKLT/conf.cnf"), "12\r\n");
  EXPECT_EQ(ReadContenderShowCount(fs, "KAVRNKLT"), 12);
  dir.Write("card.cfg", "1\r\n0\r\n");
  EXPECT_EQ(ReadRosterScope(fs), 1);
}

TEST(HistoryFolder, ClearingDeletesFilesAndKeepsFolders) {
  TempDir dir;
  dir.Write("tempwlr/a.dat", "x");
  // A name without an extension must be deleted as well, not just the .dat files.
  dir.Write("tempwlr/b", "x");
  dir.Write("tempwlr/sub/c.dat", "x");
  platform::FileSystem fs(dir.Path());
  ClearHistoryFolder(fs);
  EXPECT_FALSE(dir.Exists("tempwlr/a.dat"));
  EXPECT_FALSE(dir.Exists("tempwlr/b"));
  EXPECT_TRUE(dir.Exists("tempwlr/sub/c.dat"));
}

// With the plugin's executable as the cleaner, the folder is empty at once and its files go after:
// a folder with a subfolder is still emptied in place, keeping the subfolder.
TEST(HistoryFolder, ACleanerTakesTheFilesAndTheFolderHoldsNoneAtOnce) {
  for (const bool withSubfolder : {false, true}) {
    TempDir dir;
    dir.Write("tempwlr/a.dat", "x");
    dir.Write("tempwlr/b_raw.log", "x");
    if (withSubfolder) dir.Write("tempwlr/sub/c.dat", "x");
    ::chmod((dir.Path() / "tempwlr").c_str(), 0750);
    platform::FileSystem fs(dir.Path());
    fs.UseFolderCleaner(KAV_PLUGIN_EXE);
    ClearHistoryFolder(fs);
    EXPECT_FALSE(dir.Exists("tempwlr/a.dat")) << withSubfolder;
    EXPECT_FALSE(dir.Exists("tempwlr/b_raw.log")) << withSubfolder;
    EXPECT_EQ(dir.Exists("tempwlr/sub/c.dat"), withSubfolder);
    struct stat status {};
    ASSERT_EQ(::stat((dir.Path() / "tempwlr").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0750u);
    EXPECT_TRUE(testing::MovedFoldersLeft(dir.Path()).empty()) << withSubfolder;
    EXPECT_EQ(fs.List("tempwlr\\*.*"), std::vector<std::string>{});
  }
}

// Folders of cleaners that no longer run are deleted at the start; one whose cleaner runs (this
// process stands for it), a link in place of one and folders of other names are left alone.
TEST(HistoryFolder, OnlyTheFoldersOfDeadCleanersAreRemoved) {
  TempDir dir;
  const std::string live = platform::MovedFolderName("tempwlr", static_cast<int>(::getpid()));
  constexpr int kDead = 4999999;  // beyond any process id the system gives
  dir.Write("game/" + platform::MovedFolderName("tempwlr", kDead) + "/a.dat", "x");
  dir.Write("game/" + live + "/a.dat", "x");
  dir.Write("game/other.kavdel.4999998/a.dat", "x");
  dir.Write("outside/inner.dat", "keep");
  std::filesystem::create_symlink(
      dir.Path() / "outside",
      dir.Path() / "game" / platform::MovedFolderName("tempwlr", kDead - 1));
  platform::FileSystem fs(dir.Path() / "game");
  RemoveDeadRunsHistory(fs);
  EXPECT_FALSE(dir.Exists("game/" + platform::MovedFolderName("tempwlr", kDead)));
  EXPECT_TRUE(dir.Exists("game/" + live + "/a.dat"));
  EXPECT_TRUE(dir.Exists("game/other.kavdel.4999998/a.dat"));
  EXPECT_EQ(dir.Read("outside/inner.dat"), "keep");
}

}  // namespace
}  // namespace kav::startup
