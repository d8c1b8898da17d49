// kavplugin: the host game starts it as "kavplugin HOSTPATH DATAFOLDER N" in the running game's
// folder. The data folder chooses the tool (the Ranklet or the Chronix).
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/process.h"
#include "session/session.h"
#include "startup/command_line.h"
#include "startup/commands.h"
#include "startup/startup.h"
#include "ui/script/script_ui.h"
#if defined(KAV_HAVE_FLTK) || defined(KAV_HAVE_WIN32)
#include "ui/desktop.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: kavplugin [--script FILE] HOSTPATH DATAFOLDER [N]\n"
    "       kavplugin --help | --version\n"
    "\n"
    "The game starts the plugin in its running game's folder with the argument text\n"
    "HOSTPATH DATAFOLDER N: the plugin's path, its data folder (KAVRNKLT runs the Ranklet,\n"
    "KAVCHRNX the Chronix) and a number that is not used.\n"
    "\n"
    "  --script FILE  run without a display: the actions in FILE (- reads standard input)\n"
    "                 drive the dialogs and every event is printed as one JSON line\n"
    "  --help         this text\n"
    "  --version      the tools' versions\n";

}  // namespace

int main(int argc, char** argv) {
  kav::platform::UseBinaryStandardOutput();
  std::vector<std::string> rest;
  std::string scriptFile;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (rest.empty() && arg == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(("\n" + kav::startup::CommandListText()).c_str(), stdout);
      return 0;
    }
    if (rest.empty() && arg == "--version") {
      std::printf("KAV Ranklet %s\nKAV Chronix %s\n",
                  kav::startup::FormatVersion(kav::startup::kRankletVersion).c_str(),
                  kav::startup::FormatVersion(kav::startup::kChronixVersion).c_str());
      return 0;
    }
    if (rest.empty() && arg == "--script" && i + 1 < argc) {
      scriptFile = argv[++i];
      haveScript = true;
      continue;
    }
    rest.push_back(arg);
  }
  // Our own commands (export, site, the tools on a game folder) before the host's arguments.
  const auto command = kav::startup::RunCommand(rest, {&scriptFile});
  if (command.exitCode) return *command.exitCode;
  // The host's argument text: on this system the arguments arrive split, so they are joined
  // with blanks and split again as the host's text is.
  std::string argumentText;
  for (std::size_t i = 0; i < rest.size(); ++i) argumentText += (i ? " " : "") + rest[i];
  // Where the system keeps the text as the host wrote it (Windows), that text is split instead.
  if (!haveScript && !command.taken)
    if (auto raw = kav::platform::RawArgumentText()) argumentText = *raw;

  kav::platform::FileSystem fs;
  if (haveScript) {
    std::string script;
    if (scriptFile == "-") {
      script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (!fs.ReadAll(scriptFile, script)) {
      std::fprintf(stderr, "kavplugin: cannot read the script %s\n", scriptFile.c_str());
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
