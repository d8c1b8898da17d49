// The plugin's brand list, brands.dat in the working folder.
#include "database/brands.h"

#include <string>

#include "database/save_lines.h"

namespace kav::database {

namespace {
constexpr std::string_view kFile = "brands.dat";
}

void LoadBrands(platform::FileSystem& fs, NameStore& names, Database& db) {
  // Drops the brands of an earlier load but keeps entry 0, so the first line read becomes brand 1.
  db.brandNames.resize(1);
  platform::TextReader reader = fs.OpenText(kFile);
  while (!reader.AtEnd()) db.brandNames.push_back(names.ReadLine(reader));
}

void SaveBrands(platform::FileSystem& fs, const Database& db) {
  std::string bytes;
  // Entry 0 is not written; loading puts it back, so each brand keeps its index.
  for (int i = 1; i <= db.BrandCount(); ++i) AppendLine(bytes, db.brandNames[i].View());
  fs.ReplaceAtomically(kFile, bytes);
}

std::string_view BrandName(const Database& db, std::int32_t index) {
  // The count itself is a valid index, since entry 0 is not counted.
  if (index < 0 || index > db.BrandCount()) index = 0;
  return db.brandNames[static_cast<std::size_t>(index)].View();
}

}  // namespace kav::database
