// kavplugin: the host game starts it as "kavplugin HOSTPATH DATAFOLDER N" in the running game's
// folder. The data folder chooses the tool (the Ranklet or the Chronix).
#include <cstdio>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/folder_cleaner.h"
#include "platform/process.h"
#include "platform/stop_signals.h"
#include "session/session.h"
#include "startup/command_line.h"
#include "startup/commands.h"
#include "startup/options.h"
#include "startup/startup.h"
#include "ui/script/script_ui.h"
#if defined(KAV_HAVE_FLTK) || defined(KAV_HAVE_WIN32)
#include "ui/desktop.h"
#endif

int main(int argc, char** argv) {
  // A cleaner that an earlier run started to delete its history folder's files.
  if (argc == 3 && argv[1] == kav::platform::kCleanerWord)
    return kav::platform::RunFolderCleaner(argv[2]);
  kav::platform::UseBinaryStandardOutput();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Our own commands: their help lines, whose first words name them.
  const std::span<const kav::startup::HelpEntry> commands = kav::startup::CommandHelp();
  const kav::startup::Options options = kav::startup::ReadOptions(args, commands);
  switch (options.action) {
    case kav::startup::Options::Action::Help:
      std::fputs(kav::startup::HelpText(commands).c_str(), stdout);
      return 0;
    case kav::startup::Options::Action::Version:
      std::fputs(kav::startup::VersionText().c_str(), stdout);
      return 0;
    case kav::startup::Options::Action::Error:
      std::fprintf(stderr, "kavplugin: %s (see kavplugin --help)\n", options.error.c_str());
      return 2;
    case kav::startup::Options::Action::Run:
      break;
  }
  std::vector<std::string> rest = options.words;
  const bool haveScript = options.haveScript;
  std::string scriptFile = options.scriptFile;
  // Our own commands (export, site, the tools on a game folder) before the host's words.
  const auto command = kav::startup::RunCommand(rest, {&scriptFile});
  if (command.exitCode) return *command.exitCode;
  // The host's argument text: on this system the arguments arrive split, so they are joined
  // with blanks and split again as the host's text is.
  std::string argumentText;
  for (std::size_t i = 0; i < rest.size(); ++i) argumentText += (i ? " " : "") + rest[i];
  // Where the system keeps the text as the host wrote it (Windows), that text is split instead.
  if (!haveScript)
    if (auto raw = kav::platform::RawArgumentText()) argumentText = *raw;

  // SIGINT, SIGTERM and SIGHUP end the run as the close box would: the set saved, tempwlr
  // emptied, the lock released.
  kav::platform::CatchStopSignals();
  kav::platform::FileSystem fs;
  fs.UseFolderCleaner(kav::platform::RunningExecutable());
  if (haveScript) {
    std::string script;
    if (scriptFile == "-") {
      script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (std::string reason; !kav::platform::ReadInputFile(
                   kav::platform::PathFromBytes(scriptFile), script, reason)) {
      std::fprintf(stderr, "kavplugin: cannot read the script %s: %s\n", scriptFile.c_str(),
                   reason.c_str());
      return 2;
    }
    kav::ui::ScriptUi ui(std::move(script), std::cout);
    kav::Session session(fs, ui);
    kav::startup::RunPlugin(session, argumentText);
    std::cout.flush();
    return ui.Failed() ? 2 : 0;
  }

#if defined(KAV_HAVE_FLTK) || defined(KAV_HAVE_WIN32)
  if (kav::ui::DesktopAvailable()) {
    std::unique_ptr<kav::ui::Ui> ui = kav::ui::MakeDesktopUi(fs);
    if (ui) {
      kav::Session session(fs, *ui);
      return kav::startup::RunPlugin(session, argumentText);
    }
  }
#endif
  std::fputs(
      "kavplugin: no display is available. Start it from the game on a desktop, or use "
      "--script FILE (see --help).\n",
      stderr);
  return 0;
}
