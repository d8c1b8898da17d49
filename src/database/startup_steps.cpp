// The database's start-up and shutdown steps, in the order start-up calls them.
#include "database/startup_steps.h"

#include "database/brands.h"
#include "database/points_tables.h"
#include "database/roster.h"
#include "database/titles.h"
#include "database/weight_classes.h"

namespace kav::database {

// Dropping ctx.points first forces the next points table to build its shared data again from the
// reloaded tables. The inner call has three arguments and so resolves to the overload in
// weight_classes.h; it does not recurse.
void LoadWeightClasses(Context& ctx) {
  ctx.points.reset();
  LoadWeightClasses(ctx.fs, ctx.names, ctx.db);
}
void LoadBrands(Context& ctx) {
  ctx.points.reset();
  LoadBrands(ctx.fs, ctx.names, ctx.db);
}
void LoadRoster(Context& ctx) {
  ctx.points.reset();
  LoadRoster(ctx.fs, ctx.names, ctx.db);
}
void LoadTitles(Context& ctx) {
  ctx.points.reset();
  LoadTitles(ctx.fs, ctx.names, ctx.db);
}
// Passes the address of ctx.points and does not reset it, so that consecutive points tables can
// reuse one PointsLoad.
void LoadPointsTable(Context& ctx, PointsTable& table, std::string_view fileName) {
  LoadPointsTable(ctx.fs, ctx.names, ctx.db, ctx.run.rosterScope, table, fileName, &ctx.points);
}
void BuildOverallTable(Context& ctx) { BuildOverallTable(ctx.fs, ctx.db, &ctx.points); }

// The savers, unlike the load steps above, leave ctx.points as it is.
void SaveWeightClasses(Context& ctx) { SaveWeightClasses(ctx.fs, ctx.db); }
void SaveWrestlerMappings(Context& ctx) { SaveWrestlerMappings(ctx.fs, ctx.db); }
void SaveTitleDetails(Context& ctx) { SaveTitleDetails(ctx.fs, ctx.db); }
void SaveBrands(Context& ctx) { SaveBrands(ctx.fs, ctx.db); }

}  // namespace kav::database
