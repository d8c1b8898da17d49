// The points files on any bytes: card.pts read against a roster (circdb.dat), the teams file,
// the titles (card.ttl, for the title bonus) and both settings files, then the overall table.
// Every ordering of every table lists each entry exactly once.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "database/name_store.h"
#include "database/points_tables.h"
#include "database/roster.h"
#include "database/titles.h"
#include "platform/file_system.h"
#include "support/fuzz_folder.h"

namespace db = kav::database;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Slot 0 is not checked. Since count slots each hold a value in 1..count and none repeats, none
// can be missing: with count 3, {0, 2, 3, 1} passes and {0, 2, 2, 1} aborts at the second 2.
void CheckOrder(const std::vector<std::int32_t>& order, int count) {
  Check(static_cast<int>(order.size()) == count + 1);
  std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
  for (int r = 1; r <= count; ++r) {
    const std::int32_t e = order[r];
    // The range tests come first, so seen is not indexed outside its count + 1 flags.
    Check(e >= 1 && e <= count && !seen[e]);
    seen[e] = true;
  }
}

void CheckTable(const db::PointsTable& table, const db::Database& d) {
  Check(static_cast<int>(table.entries.size()) == table.entryCount + 1);
  for (const auto* order : {&table.rankingOrder, &table.nameOrder, &table.winsOrder,
                            &table.lossesOrder, &table.drawsOrder, &table.streakOrder})
    CheckOrder(*order, table.entryCount);
  for (int i = 1; i <= table.entryCount; ++i) {
    const db::PointsEntry& e = table.entries[i];
    Check(e.memberCount == static_cast<std::int32_t>(e.members.size()));
    for (std::int32_t w : e.members) Check(w >= 1 && w <= d.WrestlerCount());
    // Class index 0 is legal here, unlike a member index, which starts at 1.
    Check(e.weightClassIndex >= 0 && e.weightClassIndex <= d.WeightClassCount());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& folder = kav::fuzz::FuzzFolder::Get();
  folder.Place({"card.pts", "circdb.dat", "teams.dat", "card.ttl", "kav.cnf", "..\\kav.cnf"},
               kav::fuzz::SplitInput(data, size, 6));
  kav::platform::FileSystem fs(folder.Game());
  db::NameStore names;
  names.Start();
  db::Database d;
  // This target does not call LoadWeightClasses, so entry 0 is filled by hand before the loads.
  d.weightClasses[0] = {names.Make("All"), 0, 999};
  db::LoadRoster(fs, names, d);
  db::LoadTitles(fs, names, d);
  // The parity of the input length picks scope 0 or 1, which lets the fuzzer reach both.
  const std::int32_t rosterScope = size % 2;
  db::LoadPointsTable(fs, names, d, rosterScope, d.singles, "card.pts");
  // Place has emptied the folder and does not write missing.pts, so the tag table must end up with
  // no entries, as checked below.
  db::LoadPointsTable(fs, names, d, rosterScope, d.tag, "missing.pts");
  db::BuildOverallTable(fs, d);
  CheckTable(d.singles, d);
  CheckTable(d.tag, d);
  Check(d.tag.entryCount == 0);
  // The overall table has one entry for each wrestler, however many entries card.pts gave.
  Check(d.overall.entryCount == d.WrestlerCount());
  CheckOrder(d.overall.rankingOrder, d.overall.entryCount);
  CheckOrder(d.overall.nameOrder, d.overall.entryCount);
  return 0;
}
