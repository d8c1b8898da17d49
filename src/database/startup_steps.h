// The database's part of start-up and shutdown: the loaders in load order and the savers in
// save order. Each works on the run's tables and passes over files it cannot read or write.
#pragma once

#include <memory>
#include <string_view>

#include "database/name_store.h"
#include "database/points_tables.h"
#include "database/run_state.h"
#include "database/tables.h"
#include "platform/file_system.h"

namespace kav::database {

struct Context {
  platform::FileSystem& fs;
  NameStore& names;
  Database& db;
  RunState& run;
  // What the points tables of this load share (the settings, the name lookups); every
  // other load step drops it, since the roster, titles and teams it was made from may change.
  std::shared_ptr<PointsLoad> points = nullptr;
};

void LoadWeightClasses(Context& ctx);  // then start-up sets class 0 to "All", 0, 999
void LoadBrands(Context& ctx);
void LoadRoster(Context& ctx);
void LoadTitles(Context& ctx);
void LoadPointsTable(Context& ctx, PointsTable& table, std::string_view fileName);
void BuildOverallTable(Context& ctx);

void SaveWeightClasses(Context& ctx);
void SaveWrestlerMappings(Context& ctx);
void SaveTitleDetails(Context& ctx);
void SaveBrands(Context& ctx);

}  // namespace kav::database
