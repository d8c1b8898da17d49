// A generated game (kav-gamegen) loaded for the ratings engine: every table that start-up loads
// before the Ranklet opens. Header-only, so that the benchmarks can use it as well as the tests.
#pragma once

#include <filesystem>

#include "database/name_store.h"
#include "database/run_state.h"
#include "database/startup_steps.h"
#include "database/tables.h"
#include "platform/file_system.h"
#include "ratings/ratings_state.h"

namespace kav::testing {

class RatingsGame {
 public:
  explicit RatingsGame(const std::filesystem::path& gameFolder) : fs(gameFolder) {
    names.Start();
    run.pluginDataFolder = "KAVRNKLT";
    database::Context ctx{fs, names, db, run};
    database::LoadWeightClasses(ctx);
    db.weightClasses[0] = {names.Make("All"), 0, 999};
    database::LoadBrands(ctx);
    database::LoadRoster(ctx);
    database::LoadTitles(ctx);
    database::LoadPointsTable(ctx, db.singles, "card.pts");
    database::LoadPointsTable(ctx, db.tag, "cardt.pts");
    database::LoadPointsTable(ctx, db.sixMan, "cards.pts");
    database::BuildOverallTable(ctx);
  }
  ~RatingsGame() {
    fs.FlushLogs();
    names.TearDown();
  }
  RatingsGame(const RatingsGame&) = delete;
  RatingsGame& operator=(const RatingsGame&) = delete;

  // The first title of this match type whose holder is not "vacant"; 0 when there is none.
  int FirstHeldTitle(int matchType) const {
    for (int t = 1; t <= db.TitleCount(); ++t)
      if (db.titles[t].matchType == matchType && !(db.titles[t].holder == "vacant")) return t;
    return 0;
  }

  platform::FileSystem fs;
  database::NameStore names;
  database::Database db;
  database::RunState run;
  ratings::RatingsState state;
};

}  // namespace kav::testing
