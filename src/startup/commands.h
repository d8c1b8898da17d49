// Our own commands beside the game's command line: the tools on a game folder, the exports and
// the history website. The list is one table; --help prints it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/options.h"

namespace kav::startup {

struct CommandInfo {
  std::string_view name;
  std::string_view usage;          // the arguments after the name
  std::string_view help;           // one line
  std::string_view brief = usage;  // the arguments as the overall help shows them
};

const std::vector<CommandInfo>& Commands();

// The commands as help lines ("name usage", one line of help), for --help and the man page.
std::span<const HelpEntry> CommandHelp();

struct CommandOutcome {
  bool taken = false;           // args named one of our commands
  std::optional<int> exitCode;  // set when the command ran to its end here
};

// When args (the arguments after the program's options) begin with a command's name: export
// and site run and give their exit code; ranklet and chronix make the game folder the working
// folder and replace args by the host's arguments, so the run goes on as the game starts it;
// the paths in keptPaths (files named before the command, "-" aside) are made absolute first,
// so that they still name the same files.
CommandOutcome RunCommand(std::vector<std::string>& args,
                          const std::vector<std::string*>& keptPaths = {});

}  // namespace kav::startup
