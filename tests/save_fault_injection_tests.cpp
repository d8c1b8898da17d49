// Every save of a shutdown, with the n-th write, flush or rename of the file layer failing, for
// every n: each of the plugin's files is then either the old one or the complete new one, never
// half written, no temporary file is left behind, and the other saves still happen.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "platform/file_system.h"
#include "session/session.h"
#include "startup/startup.h"
#include "support/temp_dir.h"
#include "ui/script/script_ui.h"

namespace kav {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// The plugin's saved files, as paths below the temporary folder (game/ is the working folder).
const char* const kSavedFiles[] = {"data/wclasses.dat", "game/wwcl.dat", "game/details.ttl",
                                   "game/brands.dat", "game/KAVRNKLT/conf.cnf"};

void WriteOldWorld(const TempDir& dir) {
  dir.Write("data/wclasses.dat", "1\r\n3\r\nLight\r\n0\r\n200\r\n");
  dir.Write("game/brands.dat", "Raw\r\n");
  std::string unused;
  for (int i = 0; i < 15; ++i) unused += "x\r\n";
  dir.Write("game/circdb.dat", "2\r\nAlpha One\r\n0\r\n5\r\n" + unused + "Beta\r\n0\r\n5\r\n");
  dir.Write("game/wwcl.dat", "Alpha One\r\nLight|Raw\r\n");
  dir.Write("game/card.ttl", "2\r\nAlpha One\r\nWorld Title\r\n1\r\nvacant\r\nTag Title\r\n2\r\n");
  dir.Write("game/details.ttl", "World Title\r\nLight\r\nmale|0|Raw\r\n");
  dir.Write("game/KAVRNKLT/conf.cnf", "7\r\n");
  dir.Write("game/tempwlr/Alpha One.dat", "history\r\n");
}

// One run from load to shutdown, the edits of a session in between, with the fault plan given.
void RunAndShutDown(const TempDir& dir, platform::FaultPlan* plan) {
  platform::FileSystem files(dir.Path() / "game");
  std::ostringstream events;
  ui::ScriptUi ui("", events);
  Session s(files, ui);
  s.names.Start();
  s.run.pluginDataFolder = "KAVRNKLT";
  s.run.mode = database::PluginMode::Ranklet;
  startup::LoadDatabase(s);
  ASSERT_EQ(s.db.WrestlerCount(), 2);
  ASSERT_EQ(s.db.TitleCount(), 2);

  s.db.weightClasses.push_back({s.names.Make("Heavy"), 201, 999});
  s.db.brandNames.push_back(s.names.Make("Smack"));
  s.db.wrestlers[2].weightClassIndex = 2;
  s.db.wrestlers[2].brandIndex = 2;
  s.db.titles[2].gender = 1;
  s.db.titles[2].brandIndex = 2;
  s.run.contenderShowCount = 12;
  s.fs.AppendLogLine("a line of the log");

  files.SetFaultPlan(plan);
  startup::Shutdown(s);
  files.SetFaultPlan(nullptr);
}

std::map<std::string, std::string> SavedContents(const TempDir& dir) {
  std::map<std::string, std::string> contents;
  for (const char* f : kSavedFiles) contents[f] = dir.Read(f);
  return contents;
}

std::vector<std::string> TemporaryFilesLeft(const TempDir& dir) {
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
    if (entry.path().extension() == ".kavtmp") left.push_back(entry.path().string());
  return left;
}

TEST(SaveFaultInjection, EveryFailingCallLeavesTheOldFileOrTheWholeNewOne) {
  TempDir reference;
  WriteOldWorld(reference);
  const auto oldFiles = SavedContents(reference);
  platform::FaultPlan counting;
  RunAndShutDown(reference, &counting);
  const auto newFiles = SavedContents(reference);
  for (const char* f : kSavedFiles) ASSERT_NE(oldFiles.at(f), newFiles.at(f)) << f;
  EXPECT_EQ(reference.Read("game/log.txt"), "a line of the log\r\n");
  EXPECT_FALSE(reference.Exists("game/tempwlr/Alpha One.dat"));
  // Each of the five saves writes, flushes and renames; the log adds its own calls.
  ASSERT_GE(counting.calls, 15);

  for (int n = 1; n <= counting.calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n));
    TempDir dir;
    WriteOldWorld(dir);
    platform::FaultPlan plan{.failAt = n};
    RunAndShutDown(dir, &plan);

    int keptOld = 0;
    for (const char* f : kSavedFiles) {
      const std::string now = dir.Read(f);
      EXPECT_TRUE(now == oldFiles.at(f) || now == newFiles.at(f)) << f << " holds:\n" << now;
      keptOld += now == oldFiles.at(f);
    }
    // Only the save that met the failure keeps its old file: the later saves still happen, and
    // a failing call of the log flush (after the saves) keeps none.
    EXPECT_EQ(keptOld, n <= 15 ? 1 : 0);
    EXPECT_TRUE(TemporaryFilesLeft(dir).empty());
    // A log line is appended whole or not at all.
    const std::string log = dir.Read("game/log.txt");
    EXPECT_TRUE(log.empty() || log == "a line of the log\r\n") << log;
  }
}

TEST(SaveFaultInjection, AFailedSaveIsReadBackAsTheOldFile) {
  // After a shutdown whose conf.cnf rename failed, the next run reads the old count.
  TempDir reference;
  WriteOldWorld(reference);
  platform::FaultPlan counting;
  RunAndShutDown(reference, &counting);

  TempDir dir;
  WriteOldWorld(dir);
  platform::FaultPlan plan{.failAt = 15};  // the last call of the last save: conf.cnf's rename
  RunAndShutDown(dir, &plan);
  EXPECT_EQ(dir.Read("game/KAVRNKLT/conf.cnf"), "7\r\n");
  platform::FileSystem files(dir.Path() / "game");
  std::ostringstream events;
  ui::ScriptUi ui("", events);
  Session s(files, ui);
  s.names.Start();
  s.run.pluginDataFolder = "KAVRNKLT";
  startup::LoadDatabase(s);
  EXPECT_EQ(s.run.contenderShowCount, 7);
  EXPECT_EQ(s.db.WeightClassCount(), 2);  // the weight classes were saved before
  s.names.TearDown();
}

TEST(LogAppender, FailuresNeverReachTheCaller) {
  TempDir dir;
  dir.Write("game/readonly/keep.txt", "");
  platform::FileSystem files(dir.Path() / "game");
  // Every call of a flush fails in turn, and logs that cannot be opened at all: a folder of that
  // name, a missing folder.
  fs::create_directories(dir.Path() / "game" / "adir.log");
  for (int n = 1; n <= 4; ++n) {
    platform::FaultPlan plan{.failAt = n};
    files.SetFaultPlan(&plan);
    EXPECT_NO_THROW({
      files.AppendLogLine("first", "one.log");
      files.AppendLogLine("second", "two.log");
      files.AppendLogLine("into a folder", "adir.log");
      files.AppendLogLine("nowhere", "missing\\folder\\x.log");
      files.FlushLogs();
    });
    files.SetFaultPlan(nullptr);
  }
  // A failed flush drops nothing silently into another file, and the log file names stay
  // usable afterwards.
  EXPECT_NO_THROW(files.AppendLogLine("after", "one.log"));
  EXPECT_NO_THROW(files.FlushLogs());
  const std::string one = dir.Read("game/one.log");
  EXPECT_NE(one.find("after\r\n"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "game" / "adir.log"));
  EXPECT_FALSE(dir.Exists("game/missing"));
}

}  // namespace
}  // namespace kav
