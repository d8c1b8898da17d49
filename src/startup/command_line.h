// The host's argument text and what start-up takes from it.
#pragma once

#include <string>
#include <string_view>

#include "database/run_state.h"

namespace kav::startup {

struct CommandLine {
  std::string hostPluginPath;    // token 1
  std::string pluginDataFolder;  // token 2
};

// Token 1 is the text before the first space, token 2 the text between the first and the
// second space (to the end when there is none), both with blanks trimmed; the rest is ignored.
// Without any space both are ".".
CommandLine SplitCommandLine(std::string_view argumentText);

// The Ranklet when the folder names its id in any letter case, else the Chronix.
database::PluginMode ChooseTool(std::string_view pluginDataFolder);

// A version kept in hundredths, shown with the picture "#.##": 198 -> "1.98", 150 -> "1.5".
std::string FormatVersion(int hundredths);

inline constexpr int kRankletVersion = 198;
inline constexpr int kChronixVersion = 150;
inline constexpr std::string_view kRankletId = "KAVRNKLT";
inline constexpr std::string_view kChronixId = "KAVCHRNX";
inline constexpr std::string_view kLibraryTitle = "KAV Plugin Library";

// The tool's caption for a data folder: "KAV Ranklet 1.98", "KAV Chronix 1.5", or the
// library's title when the folder names neither tool.
std::string ToolTitleFor(std::string_view pluginDataFolder);

}  // namespace kav::startup
