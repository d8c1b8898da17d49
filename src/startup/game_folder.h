// Whether a folder is a running game's folder, the one the game starts its plugins in.
#pragma once

#include <filesystem>
#include <string>

#include "platform/file_system.h"

namespace kav::startup {

// True when the folder holds the game's roster file circdb.dat or its card archive card.inf
// (either name in any letter case). The game always starts its plugins in such a folder.
bool HoldsRunningGame(const std::filesystem::path& folder);
// The same for a file system's working folder.
bool HoldsRunningGame(platform::FileSystem& fs);

// The message shown when the plugin is started in another folder: the folder tried and what a
// running game's folder holds.
std::string NotAGameFolderText(const std::string& folder);

// The running game's folder that a folder given on our command line names: the folder itself,
// or its game/ when it holds one (the game's own installation folder).
std::filesystem::path RunningGameFolder(const std::filesystem::path& given);
// The same refusal on our command line: one line naming the folder tried.
std::string NotAGameFolderLine(const std::filesystem::path& tried);

}  // namespace kav::startup
