// The export command's kinds and options, and the table of one export from the loaded game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/game.h"
#include "commands/options.h"
#include "commands/table.h"

namespace kav::commands {

struct ExportKind {
  std::string_view name;
  std::string_view help;
  bool needsHistory;  // reads the card archive's parse
  std::vector<OptionSpec> options;
};

// ratings, contenders, records, matches, titles, in that order.
const std::vector<ExportKind>& ExportKinds();
const ExportKind* FindExportKind(std::string_view name);
// The options every export takes: --game, --format, --output.
const std::vector<OptionSpec>& CommonExportOptions();

// The choices of the options that need no game (types, orders, numbers); the message when one
// is wrong.
std::optional<std::string> CheckExportOptions(const ExportKind& kind, const Options& options);

// The export's table; nothing, with the message in error, when a name it was given is not in
// the game.
std::optional<Table> BuildExport(Game& game, const ExportKind& kind, const Options& options,
                                 std::string& error);

}  // namespace kav::commands
