// The Ranklet's selections, kept for the run and read by the contender choice and the ratings
// table.
#pragma once

#include <cstdint>

namespace kav::ratings {

struct RankletView {
  std::int32_t genderFilter = 2;  // 0 Male Only, 1 Female Only, 2 All
  std::int32_t currentWeightClass = 0;
  std::int32_t brandFilter = 0;  // 0 All, -1 none selected
  int showRecord = 1;
  std::int32_t ratingsSortKey = 0;  // 0 Ranking, 1 Name, 2 Wins, 3 Losses, 4 Draws, 5 Streak
  int sortInverted = 0;
  std::int32_t currentTitle = 0;
};

}  // namespace kav::ratings
