// The exit save as one set, with the n-th write, flush, journal write, rename or folder flush of
// the file layer failing, or the run dying there, for every n: after the next start the plugin's
// files are the whole old set or the whole new one, never a mix, and a save that kept the old
// set says so.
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
// Returns the events the user interface printed (a failed save shows a message box).
std::string RunAndShutDown(const TempDir& dir, platform::FaultPlan* plan) {
  platform::FileSystem files(dir.Path() / "game");
  std::ostringstream events;
  ui::ScriptUi ui("", events);
  Session s(files, ui);
  s.names.Start();
  s.run.pluginDataFolder = "KAVRNKLT";
  s.run.mode = database::PluginMode::Ranklet;
  startup::LoadDatabase(s);
  EXPECT_EQ(s.db.WrestlerCount(), 2);
  EXPECT_EQ(s.db.TitleCount(), 2);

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
  return events.str();
}

// The next start: what it loads, after it completed an interrupted save.
struct NextStart {
  int weightClasses = 0, brands = 0, contenders = 0;
};
NextStart StartAgain(const TempDir& dir) {
  platform::FileSystem files(dir.Path() / "game");
  std::ostringstream events;
  ui::ScriptUi ui("", events);
  Session s(files, ui);
  s.names.Start();
  s.run.pluginDataFolder = "KAVRNKLT";
  startup::LoadDatabase(s);
  NextStart loaded{s.db.WeightClassCount(), s.db.BrandCount(), s.run.contenderShowCount};
  s.names.TearDown();
  return loaded;
}

std::map<std::string, std::string> SavedContents(const TempDir& dir) {
  std::map<std::string, std::string> contents;
  for (const char* f : kSavedFiles) contents[f] = dir.Read(f);
  return contents;
}

std::vector<std::string> TemporaryFilesLeft(const TempDir& dir) {
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
    if (entry.path().filename().string().find(".kavtmp") != std::string::npos)
      left.push_back(entry.path().string());
  return left;
}

struct Sets {
  std::map<std::string, std::string> oldFiles, newFiles;
  int calls = 0;
};

// The old and the new set, and how many counted calls a shutdown makes.
Sets ReferenceSets() {
  TempDir reference;
  WriteOldWorld(reference);
  Sets sets;
  sets.oldFiles = SavedContents(reference);
  platform::FaultPlan counting;
  const std::string events = RunAndShutDown(reference, &counting);
  EXPECT_EQ(events.find("msgbox"), std::string::npos) << events;
  sets.newFiles = SavedContents(reference);
  for (const char* f : kSavedFiles) EXPECT_NE(sets.oldFiles.at(f), sets.newFiles.at(f)) << f;
  EXPECT_EQ(reference.Read("game/log.txt"), "a line of the log\r\n");
  EXPECT_FALSE(reference.Exists("game/tempwlr/Alpha One.dat"));
  EXPECT_FALSE(reference.Exists("game/kavsave.jnl"));
  // Five temporaries written and flushed, the journal written, flushed and its folder flushed,
  // five renames, three folders flushed, the journal removed and its folder flushed; then the log.
  EXPECT_GE(counting.calls, 23);
  sets.calls = counting.calls;
  return sets;
}

// "old", "new", or "mixed" with the files that differ from both.
std::string WhichSet(const TempDir& dir, const Sets& sets) {
  int olds = 0, news = 0;
  std::string odd;
  for (const char* f : kSavedFiles) {
    const std::string now = dir.Read(f);
    olds += now == sets.oldFiles.at(f);
    news += now == sets.newFiles.at(f);
    if (now != sets.oldFiles.at(f) && now != sets.newFiles.at(f)) odd += std::string(" ") + f;
  }
  if (olds == 5) return "old";
  if (news == 5) return "new";
  return "mixed:" + odd;
}

TEST(SaveFaultInjection, ARunDyingAtAnyStepLeavesTheWholeOldSetOrTheWholeNewOne) {
  const Sets sets = ReferenceSets();
  int sawOld = 0, sawNew = 0;
  for (int n = 1; n <= sets.calls; ++n) {
    SCOPED_TRACE("the run dies at call " + std::to_string(n));
    TempDir dir;
    WriteOldWorld(dir);
    platform::FaultPlan plan{.failAt = n, .crash = true};
    RunAndShutDown(dir, &plan);
    const NextStart loaded = StartAgain(dir);
    const std::string set = WhichSet(dir, sets);
    EXPECT_TRUE(set == "old" || set == "new") << set;
    EXPECT_FALSE(dir.Exists("game/kavsave.jnl"));  // the next start completed or dropped it
    // What the next start loaded is that set, all of it.
    const bool isNew = set == "new";
    EXPECT_EQ(loaded.weightClasses, isNew ? 2 : 1);
    EXPECT_EQ(loaded.brands, isNew ? 2 : 1);
    EXPECT_EQ(loaded.contenders, isNew ? 12 : 7);
    sawOld += !isNew;
    sawNew += isNew;
  }
  // Dying before the journal keeps the old set; dying after it gives the new one.
  EXPECT_GE(sawOld, 8);
  EXPECT_GE(sawNew, 8);
}

TEST(SaveFaultInjection, AFailingStepKeepsTheOldSetAndSaysSo) {
  const Sets sets = ReferenceSets();
  for (int n = 1; n <= sets.calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n));
    TempDir dir;
    WriteOldWorld(dir);
    platform::FaultPlan plan{.failAt = n};
    const std::string events = RunAndShutDown(dir, &plan);
    const std::string set = WhichSet(dir, sets);
    const bool unchanged = events.find("The files from before are unchanged.") != std::string::npos;
    const bool completedLater = events.find("will be completed the next time") != std::string::npos;
    if (unchanged) {
      // Nothing was replaced, the user is told which file failed, and nothing is left behind.
      EXPECT_EQ(set, "old");
      EXPECT_NE(events.find("\"caption\":\"KAV Plugin Library\""), std::string::npos) << events;
      EXPECT_TRUE(TemporaryFilesLeft(dir).empty());
      EXPECT_FALSE(dir.Exists("game/kavsave.jnl"));
    } else if (!completedLater) {
      EXPECT_EQ(set, "new") << events;
    }
    // A log line is appended whole or not at all.
    const std::string log = dir.Read("game/log.txt");
    EXPECT_TRUE(log.empty() || log == "a line of the log\r\n") << log;
    // A rename that failed after the journal was written is completed at the next start.
    StartAgain(dir);
    EXPECT_EQ(WhichSet(dir, sets), unchanged ? "old" : "new");
    EXPECT_FALSE(dir.Exists("game/kavsave.jnl"));
    EXPECT_TRUE(TemporaryFilesLeft(dir).empty());
  }
}

TEST(SaveFaultInjection, TheMessageNamesTheFileAndTheReason) {
  TempDir dir;
  WriteOldWorld(dir);
  platform::FaultPlan plan{.failAt = 3};  // the second file's write: wwcl.dat
  const std::string events = RunAndShutDown(dir, &plan);
  EXPECT_NE(events.find("wwcl.dat could not be written ("), std::string::npos) << events;
  EXPECT_EQ(dir.Read("data/wclasses.dat"), "1\r\n3\r\nLight\r\n0\r\n200\r\n");
}

TEST(SaveFaultInjection, AJournalCutShortIsNeverRolledForward) {
  // A journal without its end line was never committed: the old set stays.
  TempDir dir;
  WriteOldWorld(dir);
  dir.Write("game/brands.dat.kavtmp.1.0", "Other\r\n");
  dir.Write("game/kavsave.jnl",
            "KAV save journal 1\r\n1\r\nbrands.dat.kavtmp.1.0\r\nbrands.dat\r\n");
  StartAgain(dir);
  EXPECT_EQ(dir.Read("game/brands.dat"), "Raw\r\n");
  EXPECT_FALSE(dir.Exists("game/kavsave.jnl"));
  // A whole journal is completed, but renames only temporaries of the plugin's naming beside
  // their own targets.
  dir.Write("game/kavsave.jnl",
            "KAV save journal 1\r\n2\r\nbrands.dat.kavtmp.1.0\r\nbrands.dat\r\n"
            "circdb.dat\r\nwwcl.dat\r\nend\r\n");
  StartAgain(dir);
  EXPECT_EQ(dir.Read("game/brands.dat"), "Other\r\n");
  EXPECT_TRUE(dir.Exists("game/circdb.dat"));
  EXPECT_EQ(dir.Read("game/wwcl.dat"), "Alpha One\r\nLight|Raw\r\n");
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
