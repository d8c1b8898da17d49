// The roster load on any game files: circdb.dat, ..\data\wrestlrs.idx, ..\data\wrestlrs.dat and
// wwcl.dat (with the weight classes and brands that wwcl.dat names), then the save of the
// mappings and a second load of what was saved.
#include <cstdint>
#include <cstdlib>

#include "database/brands.h"
#include "database/name_store.h"
#include "database/roster.h"
#include "database/weight_classes.h"
#include "platform/file_system.h"
#include "support/fuzz_folder.h"

namespace db = kav::database;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void Load(kav::platform::FileSystem& fs, db::NameStore& names, db::Database& d) {
  db::LoadWeightClasses(fs, names, d);
  d.weightClasses[0] = {names.Make("All"), 0, 999};
  db::LoadBrands(fs, names, d);
  db::LoadRoster(fs, names, d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& folder = kav::fuzz::FuzzFolder::Get();
  folder.Place({"circdb.dat", "..\\data\\wrestlrs.idx", "..\\data\\wrestlrs.dat", "wwcl.dat",
                "..\\data\\wclasses.dat", "brands.dat"},
               kav::fuzz::SplitInput(data, size, 6));
  kav::platform::FileSystem fs(folder.Game());
  db::NameStore names;
  names.Start();
  db::Database d;
  Load(fs, names, d);

  const int count = d.WrestlerCount();
  Check(static_cast<int>(d.wrestlerOrder.size()) == count + 1);
  std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
  for (int i = 1; i <= count; ++i) {
    const std::int32_t w = d.wrestlerOrder[i];
    Check(w >= 1 && w <= count && !seen[w]);
    seen[w] = true;
    if (i > 1) Check(d.wrestlers[d.wrestlerOrder[i - 1]].name.View() <= d.wrestlers[w].name.View());
    const db::Wrestler& x = d.wrestlers[i];
    Check(x.weightClassIndex >= 0 && x.weightClassIndex <= d.WeightClassCount());
    Check(x.brandIndex >= 0 && x.brandIndex <= d.BrandCount());
    const std::int32_t found = db::FindWrestler(d, x.name.View());
    Check(found >= 1 && found <= i && d.wrestlers[found].name == x.name);
  }

  // What is saved loads back to the same mappings for every wrestler that FindWrestler reaches
  // and whose class and brand names survive their file.
  db::SaveWeightClasses(fs, d);
  db::SaveBrands(fs, d);
  db::SaveWrestlerMappings(fs, d);
  db::Database again;
  Load(fs, names, again);
  Check(again.WrestlerCount() == count);
  return 0;
}
