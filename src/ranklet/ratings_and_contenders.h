// The main window's views of the ratings engine: the ratings table, the ratings report and the
// contender list, filled from what the engine computes for the window's selections.
#pragma once

#include <vector>

#include "database/list_table.h"
#include "database/tables.h"
#include "session/session.h"
#include "ui/dialog.h"

namespace kav::ranklet {

// The ratings type and the sort key that the window's option buttons choose.
database::RatingsType ChosenRatingsType(const ui::Dialog& window);
int ChosenSortKey(const ui::Dialog& window);

// The ratings table's columns as the window lays them out, with the record and without it.
std::vector<ui::Column> RatingsColumns(const database::ListTable& table, bool record);
// Rebuilds the ratings table (list view 1014) from the points table of that type and RankletView.
void FillRatingsTable(Session& session, ui::Dialog& window, database::RatingsType type);
// Writes the ratings report for the window's options and opens it.
void ExportRatings(Session& session, ui::Dialog& window);

}  // namespace kav::ranklet
