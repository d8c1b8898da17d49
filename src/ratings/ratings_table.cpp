// The game's ratings as the Ranklet shows them.
#include "ratings/ratings_table.h"

#include "database/roster.h"

namespace kav::ratings {

namespace {

using database::PointsEntry;
using database::PointsTable;

// Entry indices are read from slot 1 on, slot 0 being skipped by SelectRatings. An unknown sort
// key gets the ranking order.
const std::vector<std::int32_t>& OrderFor(const PointsTable& table, int sortKey) {
  switch (sortKey) {
    case 1:
      return table.nameOrder;
    case 2:
      return table.winsOrder;
    case 3:
      return table.lossesOrder;
    case 4:
      return table.drawsOrder;
    case 5:
      return table.streakOrder;
    default:
      return table.rankingOrder;
  }
}

// The key that decides whether a row is tied with the last numbered row.
struct TieKey {
  // TieKeyOf fills one of the two and leaves the other 0, so the default comparison comes down to
  // the figure in use.
  double real = 0;
  std::int64_t whole = 0;
  bool operator==(const TieKey&) const = default;
};

// Wins and draws are compared by their keys, not by the counts shown, so two rows with the same
// count can still be numbered separately. Sorting by name also reaches the default, but
// SelectRatings then ignores the key.
TieKey TieKeyOf(const PointsEntry& e, int sortKey) {
  switch (sortKey) {
    case 2:
      return {0, e.winsKey};
    case 3:
      return {0, e.losses};
    case 4:
      return {0, e.drawsKey};
    case 5:
      return {0, e.streak};
    default:
      return {e.rating, 0};
  }
}

bool Hidden(const database::Database& db, const PointsEntry& e, const RatingsFilter& f) {
  if (f.genderFilter != 2 && e.gender == -2) return true;
  if (f.genderFilter == 1 && e.gender == 0) return true;
  if (f.genderFilter == 0 && e.gender == 1) return true;

  const int w = database::FindWrestler(db, e.name.View());
  const database::Wrestler& wrestler = db.wrestlers[w];  // 0: the empty record
  // The wrestler's own class outranks the weight. With limits 200 to 225, an entry at 230 stays
  // only if its wrestler is assigned this class, and one at 210 goes if its wrestler is assigned
  // another; index 0 leaves it to the weight, limits included.
  if (f.weightClass != 0) {
    if (f.weightClass > db.WeightClassCount() || f.weightClass < 0) return true;
    const database::WeightClass& wc = db.weightClasses[f.weightClass];
    const bool outside = e.maxWeight < wc.minWeight || e.maxWeight > wc.maxWeight;
    if (outside && wrestler.weightClassIndex != f.weightClass) return true;
    if (wrestler.weightClassIndex != 0 && wrestler.weightClassIndex != f.weightClass) return true;
  }
  if (e.matches == 0) return true;
  if (f.brandFilter != 0) {
    const int brand = w != 0 || f.brandOfRosterOnly ? wrestler.brandIndex : e.brandIndex;
    if (brand != f.brandFilter) return true;
  }
  return false;
}

}  // namespace

std::vector<ShownRow> SelectRatings(const database::Database& db, const PointsTable& table,
                                    const RatingsFilter& filter) {
  std::vector<ShownRow> shown;
  const std::vector<std::int32_t>& order = OrderFor(table, filter.sortKey);
  // An empty order gives -1 here, so the loop does not run and no slot is read.
  const int count = std::min<int>(table.entryCount, static_cast<int>(order.size()) - 1);
  TieKey numbered;
  for (int i = 1; i <= count; ++i) {
    // Inverted, the walk starts at the far end: with 5 entries, i = 1 reads slot 5. Ranks still
    // count from 1 at the top.
    const int entry = order[filter.inverted ? count - i + 1 : i];
    if (entry < 1 || entry > table.entryCount) continue;
    const PointsEntry& e = table.entries[entry];
    if (Hidden(db, e, filter)) continue;
    const int position = static_cast<int>(shown.size()) + 1;
    const TieKey key = TieKeyOf(e, filter.sortKey);
    // Ties are judged against the last numbered row, and hidden rows take no position: ratings 90,
    // 90, 80 show 1, blank, 3. The empty test is needed because a first row rated 0 would equal
    // the initial key.
    const bool numberIt = filter.sortKey == 1 || shown.empty() || !(key == numbered);
    if (numberIt) numbered = key;
    shown.push_back({entry, numberIt ? position : 0});
  }
  return shown;
}

database::ListTable BuildRatingsTable(const database::Database& db, int genderFilter,
                                      int weightClass, const PointsTable& table, int sortKey,
                                      bool inverted, const RankletView& view) {
  database::ListTable out;
  const bool record = view.showRecord != 0;
  if (record) {
    out.columns = {"#", "Entry", "Wins", "Losses", "Draw", "Streak"};
  } else {
    out.columns = {"#", "Entry"};
  }
  const RatingsFilter filter{genderFilter, weightClass, view.brandFilter, sortKey, inverted, false};
  for (const ShownRow& row : SelectRatings(db, table, filter)) {
    const PointsEntry& e = table.entries[row.entry];
    std::vector<std::string> cells = {row.rank ? std::to_string(row.rank) : "", e.name.Str()};
    if (record) {
      // The figures must keep the order of the column headings above.
      for (int v : {e.wins, e.losses, e.draws, e.streak}) cells.push_back(std::to_string(v));
    }
    out.rows.push_back(std::move(cells));
  }
  return out;
}

}  // namespace kav::ratings
