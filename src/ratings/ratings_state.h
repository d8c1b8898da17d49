// What the ratings engine keeps between calls.
#pragma once

#include <cstdint>
#include <vector>

namespace kav::ratings {

struct RatingsState {
  // Position p (1..count) of the contender list -> the entry index shown there.
  std::vector<std::int32_t> contenderOrder = std::vector<std::int32_t>(1);
};

}  // namespace kav::ratings
