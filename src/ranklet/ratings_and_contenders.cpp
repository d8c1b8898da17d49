#include "ranklet/ratings_and_contenders.h"

#include "ranklet/control_ids.h"
#include "ranklet/main_window.h"

namespace kav::ranklet {

void FillRatingsTable(Session&, ui::Dialog&, database::RatingsType) {}

void ExportRatings(Session&, ui::Dialog&) {}

void ShowContenders(Session&, ui::Dialog&, int) {}

}  // namespace kav::ranklet
