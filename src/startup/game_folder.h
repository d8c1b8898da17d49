// Which folder holds a running game: the check before a tool or a command works on a folder.
#pragma once

#include <filesystem>
#include <string>

namespace kav::startup {

// True when the folder holds a running game's files: circdb.dat or card.inf, in any letter case.
bool HoldsRunningGame(const std::filesystem::path& folder);

// The running game's folder that a folder given by the player names: the folder itself, or
// its game/ when it holds one (the game's own installation folder).
std::filesystem::path RunningGameFolder(const std::filesystem::path& given);

// The refusal of a folder that holds no running game: which folder was tried and what a game
// folder holds.
std::string NotAGameFolderText(const std::filesystem::path& tried);

}  // namespace kav::startup
