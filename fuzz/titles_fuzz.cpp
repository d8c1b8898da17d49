// card.ttl and details.ttl on any bytes (with the weight classes and brands that details.ttl
// names), then the save of the details and a second load of what was saved.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/brands.h"
#include "database/name_store.h"
#include "database/titles.h"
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
  db::LoadTitles(fs, names, d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& folder = kav::fuzz::FuzzFolder::Get();
  folder.Place({"card.ttl", "details.ttl", "..\\data\\wclasses.dat", "brands.dat"},
               kav::fuzz::SplitInput(data, size, 4));
  kav::platform::FileSystem fs(folder.Game());
  db::NameStore names;
  names.Start();
  db::Database d;
  Load(fs, names, d);

  Check(d.titleNameList.size() == static_cast<std::size_t>(d.TitleCount()));
  for (int t = 1; t <= d.TitleCount(); ++t) {
    const db::Title& title = d.titles[t];
    Check(title.weightClassIndex >= 0 && title.weightClassIndex <= d.WeightClassCount());
    Check(title.brandIndex >= 0 && title.brandIndex <= d.BrandCount());
    Check(title.gender >= 0 && title.gender <= 2);
  }

  db::SaveTitleDetails(fs, d);
  db::Database again;
  Load(fs, names, again);
  Check(again.TitleCount() == d.TitleCount());
  // A title whose name no other title has gets its own details back.
  for (int t = 1; t <= d.TitleCount(); ++t) {
    int sameName = 0;
    for (int u = 1; u <= d.TitleCount(); ++u)
      sameName += d.titles[u].displayName == d.titles[t].displayName;
    if (sameName != 1) continue;
    Check(again.titles[t].gender == d.titles[t].gender);
    Check(again.titles[t].styleMask == d.titles[t].styleMask);
  }
  return 0;
}
