// A title's lineage read from its history files: every reign with where it was won and lost,
// whom from and to, its length in cards and its defenses, counted as the Holders table counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kav::commands {

struct Reign {
  int number = 0;                    // 1, 2, ... in the order the title changed hands
  std::string holder;                // the holder text as the title's lines write it (game bytes)
  std::vector<std::string> persons;  // the persons holding it together (one for singles)
  std::int32_t wonCard = 0;
  std::string wonAt;          // the card's overview line
  std::string from;           // the previous reign's holder, empty for the first
  std::int32_t lostCard = 0;  // 0 while the reign runs
  std::string lostAt;
  std::string to;
  std::int32_t cards = 0;  // until the change that ended it, or until the last card while it runs
  bool current = false;
  std::int32_t defenses = 0;  // title matches of the reign after the one that began it
};

// The reigns of the title in order; cardCount is the number of archived cards.
std::vector<Reign> ReignsOf(platform::FileSystem& fs, std::string_view title,
                            std::int32_t cardCount);

}  // namespace kav::commands
