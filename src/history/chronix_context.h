// What the Chronix engine works on: the files, the game database, the run's settings and the
// state it keeps for the whole run. The windows build one from the session.
#pragma once

#include "database/run_state.h"
#include "database/tables.h"
#include "history/history_state.h"
#include "platform/file_system.h"

namespace kav::history {

struct ChronixContext {
  platform::FileSystem& fs;
  database::Database& db;  // the participant operations keep the teams file in it
  const database::RunState& run;
  HistoryState& state;
};

}  // namespace kav::history
