// The game's ratings as the Ranklet shows them: one points table filtered by gender, weight class
// and brand, walked in one of its six orders, forwards or inverted, with a rank column in which
// tied rows after the first carry no number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/list_table.h"
#include "database/tables.h"
#include "ratings/ranklet_view.h"

namespace kav::ratings {

// What the selection reads, taken from the Ranklet's selections.
struct RatingsFilter {
  int genderFilter = 2;  // 0 Male Only, 1 Female Only, 2 All
  int weightClass = 0;   // 0: All
  int brandFilter = 0;   // 0: All, -1: none selected (matches nothing)
  int sortKey = 0;       // 0 Ranking, 1 Name, 2 Wins, 3 Losses, 4 Draws, 5 Streak
  bool inverted = false;
  // The report leaves entries that are no roster wrestler out whenever a brand is chosen; the
  // table judges them by the entry's own brand.
  bool brandOfRosterOnly = false;
};

struct ShownRow {
  int entry = 0;  // index into the points table
  int rank = 0;   // the rank column's number, 0 when the row shows none (tied with the row above)
};

std::vector<ShownRow> SelectRatings(const database::Database& db,
                                    const database::PointsTable& table,
                                    const RatingsFilter& filter);

// The ratings list view's columns and rows: "#" and "Entry", and with the record shown "Wins",
// "Losses", "Draw" and "Streak". Reads the brand filter and ShowRecord from the view.
database::ListTable BuildRatingsTable(const database::Database& db, int genderFilter,
                                      int weightClass, const database::PointsTable& table,
                                      int sortKey, bool inverted, const RankletView& view);

}  // namespace kav::ratings
