#include "ranklet/ratings_and_contenders.h"

#include <algorithm>

#include "ranklet/control_ids.h"
#include "ranklet/main_window.h"
#include "ranklet/messages.h"
#include "ratings/contenders.h"
#include "ratings/ratings_report.h"
#include "ratings/ratings_table.h"

namespace kav::ranklet {

namespace {

ui::Align ColumnAlignment(ratings::ColumnAlign align) {
  return align == ratings::ColumnAlign::Left ? ui::Align::Left : ui::Align::Right;
}

int Checked(const ui::Dialog& d, ui::ControlId id) { return d.Checked(id) ? 1 : 0; }

}  // namespace

database::RatingsType ChosenRatingsType(const ui::Dialog& d) {
  const int type = Checked(d, id::kTagTeamRatings) + 2 * Checked(d, id::kSixManRatings) +
                   3 * Checked(d, id::kOverallRatings);
  return static_cast<database::RatingsType>(std::min(type, 3));
}

int ChosenSortKey(const ui::Dialog& d) {
  return Checked(d, id::kSortName) + 2 * Checked(d, id::kSortWins) +
         3 * Checked(d, id::kSortLosses) + 4 * Checked(d, id::kSortDraws) +
         5 * Checked(d, id::kSortStreak);
}

void FillRatingsTable(Session& session, ui::Dialog& window, database::RatingsType type) {
  const auto& view = session.view;
  const ratings::RatingsTableRows table = ratings::BuildRatingsTable(
      session.db, view.genderFilter, view.currentWeightClass, session.db.Table(type),
      view.ratingsSortKey, view.sortInverted != 0, view);
  std::vector<ui::Column> columns;
  for (const auto& c : table.columns)
    columns.push_back({.text = c.text, .width = c.width, .align = ColumnAlignment(c.align)});
  window.ClearItems(id::kRatingsTable);
  window.SetColumns(id::kRatingsTable, columns);
  for (const auto& row : table.rows) window.AddRow(id::kRatingsTable, row);
}

void ExportRatings(Session& session, ui::Dialog& window) {
  // The report takes the type and order from the option buttons as they stand.
  if (!ratings::ExportRatingsReport(session.fs, session.db, session.run.pluginDataFolder,
                                    ChosenRatingsType(window), ChosenSortKey(window),
                                    window.Checked(id::kOrderInverted), session.view))
    ReportUnwrittenFile(session, window.Handle());
}

void ShowContenders(Session& session, ui::Dialog& window, int title) {
  const auto lines = ratings::BuildContenders(
      session.fs, session.db, session.run.contenderShowCount, title, session.ratings);
  if (!lines) return;
  window.ClearItems(id::kContenderList);
  for (const auto& line : *lines) window.AddItem(id::kContenderList, line);
}

}  // namespace kav::ranklet
