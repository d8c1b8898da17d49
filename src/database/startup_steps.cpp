// Placeholder bodies until the database loaders land; they leave every table empty.
#include "database/startup_steps.h"

namespace kav::database {

void LoadWeightClasses(Context&) {}
void LoadBrands(Context&) {}
void LoadRoster(Context&) {}
void LoadTitles(Context&) {}
void LoadPointsTable(Context&, PointsTable&, std::string_view) {}
void BuildOverallTable(Context&) {}
void SaveWeightClasses(Context&) {}
void SaveWrestlerMappings(Context&) {}
void SaveTitleDetails(Context&) {}
void SaveBrands(Context&) {}

}  // namespace kav::database
