// The program's entry and exit.
#include "startup/startup.h"

#include <filesystem>

#include "database/card_archive.h"
#include "database/startup_steps.h"
#include "platform/process.h"
#include "platform/tool_lock.h"
#include "startup/command_line.h"
#include "startup/game_folder.h"
#include "startup/game_window_finder.h"
#include "startup/plugin_files.h"
#include "startup/run_tool.h"

namespace kav::startup {

namespace {

database::Context DatabaseContext(Session& s) { return {s.fs, s.names, s.db, s.run}; }

void RefuseToRunAlone(Session& session) {
  session.ui.Message({.text = std::string(kNoDataFolderText),
                      .caption = std::string(kLibraryTitle),
                      .buttons = ui::MessageButtons::Ok,
                      .icon = ui::MessageIcon::None,
                      .taskModal = true,
                      .foreground = true});
}

void RefuseSecondTool(Session& session) {
  session.ui.Message({.text = std::string(kAnotherToolText),
                      .caption = session.run.toolTitle,
                      .buttons = ui::MessageButtons::Ok,
                      .icon = ui::MessageIcon::Warning,
                      .taskModal = true,
                      .foreground = true});
}

// A run by hand in another folder would leave the plugin's files there: it is refused before
// anything is created.
void RefuseForeignFolder(Session& session) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(session.fs.WorkingFolder(), ec);
  if (ec) folder = session.fs.WorkingFolder();
  session.ui.Message({.text = NotAGameFolderText(platform::NameBytes(folder)),
                      .caption = session.run.toolTitle,
                      .buttons = ui::MessageButtons::Ok,
                      .icon = ui::MessageIcon::Warning,
                      .taskModal = true,
                      .foreground = true});
}

}  // namespace

std::string SaveProblemText(const platform::SaveProblem& problem) {
  if (problem.completedAtNextStart)
    return "The changes of this run were saved, but " + problem.file +
           " could not be put in place (" + problem.reason +
           "). They will be completed the next time a plugin tool starts on this game.";
  return "The changes of this run could not be saved: " + problem.file + " could not be written (" +
         problem.reason + "). The files from before are unchanged.";
}

void ReportSaveProblem(Session& s, const platform::SaveProblem& problem) {
  s.ui.Message({.text = SaveProblemText(problem),
                .caption = s.run.toolTitle,
                .buttons = ui::MessageButtons::Ok,
                .icon = ui::MessageIcon::Warning},
               s.run.gameWindow);
}

void LoadDatabase(Session& s) {
  LoadGameFiles(s.fs, s.names, s.db, s.run, [&s](int position) { s.ui.SetProgress(position); });
}

void LoadGameFiles(platform::FileSystem& fs, database::NameStore& names, database::Database& db,
                   database::RunState& run, const std::function<void(int)>& step) {
  database::Context ctx{fs, names, db, run};
  // A save that a run ended in the middle of is completed before anything is read.
  fs.CompleteInterruptedSave();

  ReadCardNameMap(fs, names, run);
  step(1);

  fs.CreateFolder(run.pluginDataFolder);
  run.contenderShowCount = ReadContenderShowCount(fs, run.pluginDataFolder);
  run.rosterScope = ReadRosterScope(fs);
  step(2);

  database::LoadWeightClasses(ctx);
  db.weightClasses[0] = {names.Make("All"), 0, 999};
  step(3);

  database::LoadBrands(ctx);
  database::LoadRoster(ctx);
  step(4);

  database::LoadTitles(ctx);
  step(5);

  database::LoadPointsTable(ctx, db.singles, "card.pts");
  step(6);
  database::LoadPointsTable(ctx, db.tag, "cardt.pts");
  step(7);
  database::LoadPointsTable(ctx, db.sixMan, "cards.pts");
  step(8);
  database::BuildOverallTable(ctx);
  step(9);
}

void Shutdown(Session& s) {
  database::Context ctx = DatabaseContext(s);
  s.fs.BeginSaveSet();
  database::SaveWeightClasses(ctx);
  database::SaveWrestlerMappings(ctx);
  database::SaveTitleDetails(ctx);
  database::SaveBrands(ctx);
  WriteContenderShowCount(s.fs, s.run.pluginDataFolder, s.run.contenderShowCount);
  if (const auto problem = s.fs.CommitSaveSet()) ReportSaveProblem(s, *problem);
  s.fs.FlushLogs();
  ClearHistoryFolder(s.fs);
  s.names.TearDown();
}

int RunPlugin(Session& s, std::string_view argumentText) {
  s.names.Start();
  // Log lines reach the disk at the end of every user operation, and the viewer is started
  // through the user interface (which knows how this desktop shows text files).
  s.ui.SetAfterEvent([&s] { s.fs.FlushLogs(); });
  s.fs.SetViewerStarter([&s](std::string_view gamePath, const std::filesystem::path& native) {
    s.ui.OpenTextFile(std::string(gamePath), platform::NameBytes(native));
  });

  s.fs.BoundLogs(std::vector<std::string>(std::begin(kBoundedLogs), std::end(kBoundedLogs)),
                 kLogBound);

  const CommandLine line = SplitCommandLine(argumentText);
  s.run.hostPluginPath = line.hostPluginPath;
  s.run.pluginDataFolder = line.pluginDataFolder;
  s.run.toolTitle = std::string(kLibraryTitle);
  s.run.mode = ChooseTool(s.run.pluginDataFolder);

  if (s.run.pluginDataFolder == ".") {
    RefuseToRunAlone(s);
    s.names.TearDown();
    return 0;
  }

  s.run.toolTitle = ToolTitleFor(s.run.pluginDataFolder);
  if (s.run.mode == database::PluginMode::Chronix && s.run.toolTitle != std::string(kLibraryTitle))
    s.run.showRecord = 1;

  if (!HoldsRunningGame(s.fs)) {
    RefuseForeignFolder(s);
    s.names.TearDown();
    return 0;
  }

  // One tool per game, taken once the folder is known to hold the game: the lock is held until
  // the process ends. A folder that cannot hold the lock file cannot hold a save either, so the
  // run goes on there without it.
  platform::ToolLock lock;
  if (lock.Take(s.fs.WorkingFolder() / platform::PathFromBytes(platform::kToolLockName)) ==
      platform::ToolLock::Result::HeldByAnother) {
    RefuseSecondTool(s);
    s.names.TearDown();
    return 0;
  }
  // What a cleaner killed before its end left of an earlier run's history goes now.
  RemoveDeadRunsHistory(s.fs);

  // Both tools read the whole archive on their first command; a cold cache fills meanwhile.
  const platform::ReadAhead archiveAhead = database::ReadArchiveAhead(s.fs);
  s.ui.OpenProgress(kLoadingCaption, 9);
  LoadDatabase(s);
  s.ui.CloseProgress();

  s.run.gameWindow = FindGameWindow(s.ui, s.fs);
  RunTool(s);

  Shutdown(s);
  return 0;
}

}  // namespace kav::startup
