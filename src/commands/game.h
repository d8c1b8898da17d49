// What a command works on: the engines' files (a private copy of the player's game) and the
// loaded database with the engines' run state.
#pragma once

#include "database/name_store.h"
#include "database/run_state.h"
#include "database/tables.h"
#include "history/chronix_context.h"
#include "history/history_state.h"
#include "platform/file_system.h"
#include "ratings/ratings_state.h"

namespace kav::commands {

struct Game {
  platform::FileSystem& fs;
  database::Database& db;
  database::RunState& run;
  ratings::RatingsState& ratings;
  history::HistoryState& history;

  history::ChronixContext Chronix() { return {fs, db, run, history}; }
};

}  // namespace kav::commands
