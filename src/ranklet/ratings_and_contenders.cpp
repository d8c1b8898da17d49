// The main window's views of the ratings engine.
#include "ranklet/ratings_and_contenders.h"

#include <algorithm>

#include "ranklet/control_ids.h"
#include "ranklet/main_window.h"
#include "ranklet/messages.h"
#include "ratings/contenders.h"
#include "ratings/ratings_report.h"
#include "ratings/ratings_table.h"
#include "ui/column_layout.h"

namespace kav::ranklet {

namespace {

// Turns a button's state into 1 or 0, so that the choosers below can add up weighted buttons
// instead of branching on each one.
int Checked(const ui::Dialog& d, ui::ControlId id) { return d.Checked(id) ? 1 : 0; }

}  // namespace

// Each button counts with its own type number, and none checked gives type 0. Six-man alone gives
// 2.
database::RatingsType ChosenRatingsType(const ui::Dialog& d) {
  const int type = Checked(d, id::kTagTeamRatings) + 2 * Checked(d, id::kSixManRatings) +
                   3 * Checked(d, id::kOverallRatings);
  // Keeps the cast within the types 0 to 3 even if several buttons were checked: tag team, six-man
  // and overall together add up to 6 and become 3.
  return static_cast<database::RatingsType>(std::min(type, 3));
}

// The same weighted sum as for the type, without an upper limit: draws alone gives 4, and 0 means
// that none of the five buttons is checked.
int ChosenSortKey(const ui::Dialog& d) {
  return Checked(d, id::kSortName) + 2 * Checked(d, id::kSortWins) +
         3 * Checked(d, id::kSortLosses) + 4 * Checked(d, id::kSortDraws) +
         5 * Checked(d, id::kSortStreak);
}

std::vector<ui::Column> RatingsColumns(const database::ListTable& table, bool record) {
  using ui::Align;
  // Both layouts add up to a width of 440, so the table stays equally wide when the record is
  // switched on or off.
  static constexpr ui::ColumnLayout kRecordLayout[] = {{30, Align::Right}, {230, Align::Left},
                                                       {40, Align::Right}, {50, Align::Right},
                                                       {40, Align::Right}, {50, Align::Right}};
  static constexpr ui::ColumnLayout kNameOnlyLayout[] = {{30, Align::Right}, {410, Align::Left}};
  // The explicit span gives both branches one type; arrays of six and of two entries have none in
  // common.
  return ui::LaidOutColumns(
      table.columns, record ? std::span<const ui::ColumnLayout>(kRecordLayout) : kNameOnlyLayout);
}

// Only the type comes as an argument. Gender, weight class, order and the record switch are read
// from the view, so the view must hold the window's selections before this runs.
void FillRatingsTable(Session& session, ui::Dialog& window, database::RatingsType type) {
  const auto& view = session.view;
  const database::ListTable table = ratings::BuildRatingsTable(
      session.db, view.genderFilter, view.currentWeightClass, session.db.Table(type),
      view.ratingsSortKey, view.sortInverted != 0, view);
  ui::RefillListView(window, id::kRatingsTable, RatingsColumns(table, view.showRecord != 0),
                     table.rows);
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
  // Leaving before the clear is what keeps the old entries when there is no result; a result
  // without lines still empties the list.
  if (!lines) return;
  window.ClearItems(id::kContenderList);
  for (const auto& line : *lines) window.AddItem(id::kContenderList, line);
}

}  // namespace kav::ranklet
