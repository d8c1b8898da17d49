// A wrestler's matches as the wrestler's history file holds them, with the opponents of each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_files.h"
#include "platform/file_system.h"

namespace kav::commands {

struct WrestlerMatch {
  std::uint64_t position = 0;  // where the entry starts in the file
  history::MatchEntry entry;
  std::vector<std::string> opponents;  // the other side's persons, as the records count them
};

// Every match of the wrestler, in file (card) order.
std::vector<WrestlerMatch> MatchesOf(platform::FileSystem& fs, std::string_view wrestler);

// The "||"-separated lines of a result or after part joined by line feeds.
std::string PartLines(std::string_view part);

// "win", "loss" or "draw" for a result letter.
std::string_view ResultWord(std::string_view letter);

}  // namespace kav::commands
