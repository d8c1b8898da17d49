// The plugin's own options on its command line, and the help text made from tables of
// commands and options.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kav::startup {

// One line of the help text: what is typed, and what it does (lines after the first of a text
// separated by "\n").
struct HelpEntry {
  std::string_view usage;
  std::string_view text;
};

inline constexpr HelpEntry kOptionHelp[] = {
    {"--script FILE",
     "run without a display: the actions in FILE drive the dialogs\n"
     "and every event is printed as one JSON line (- reads standard\n"
     "input; a pipe or a device is read to its end)"},
    {"--help", "this text, wherever it stands on the command line"},
    {"--version", "the tools' versions"},
    {"--", "ends the options: the words after it are the game's words"},
};

struct Options {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  bool haveScript = false;
  std::string scriptFile;
  std::vector<std::string> words;  // everything that is no option, in order
  std::string error;               // for Action::Error: what is wrong, one line
};

// Reads the words after the program's name. "--help" and "--version" win wherever they stand
// (before a "--"); any other word that starts with "--" and is no option is an error, since the
// game's words never start with "--". When the first word names one of the commands (the first
// word of a usage), the words after it that start with "--" are the command's own and kept.
Options ReadOptions(std::span<const std::string> args, std::span<const HelpEntry> commands = {});

// The whole help text: the usage, the game's words, the commands (may be empty) and the options.
std::string HelpText(std::span<const HelpEntry> commands);

// "KAV Ranklet 1.98" and "KAV Chronix 1.5", one per line.
std::string VersionText();

}  // namespace kav::startup
