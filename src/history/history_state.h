// What the Chronix keeps for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kav::history {

struct HistoryState {
  // Filled by the Chronix engine (title tracker, records, title histories selection).
};

}  // namespace kav::history
