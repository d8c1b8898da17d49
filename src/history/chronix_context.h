// What the Chronix engine works on: the files, the game database, the run's settings and the
// state it keeps for the whole run. The windows build one from the session.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/run_state.h"
#include "database/tables.h"
#include "history/history_state.h"
#include "platform/file_system.h"

namespace kav::history {

// The roster names of participant texts already split during one parse: the roster and the
// teams file do not change while it runs, and the same texts come back on card after card.
struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using RosterNamesCache = std::unordered_map<std::string, std::vector<std::string_view>,
                                            TransparentHash, std::equal_to<>>;

struct ChronixContext {
  platform::FileSystem& fs;
  database::Database& db;  // the participant operations keep the teams file in it
  const database::RunState& run;
  HistoryState& state;
  RosterNamesCache* rosterNames = nullptr;  // set by the parse for its own run
};

}  // namespace kav::history
