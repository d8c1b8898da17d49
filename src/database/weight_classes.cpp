// The plugin's weight classes, ..\data\wclasses.dat.
#include "database/weight_classes.h"

#include <string>

#include "database/save_lines.h"

namespace kav::database {

namespace {
// Loads the user's weight classes behind slot 0, saves them in the same layout, and answers which
// class a weight falls in and what a class is called.
constexpr std::string_view kFile = "..\\data\\wclasses.dat";
}

void LoadWeightClasses(platform::FileSystem& fs, NameStore& names, Database& db) {
  // Drops the classes of an earlier load but keeps slot 0, so the first one read gets index 1.
  db.weightClasses.resize(1);
  platform::TextReader reader = fs.OpenText(kFile);
  if (!reader.IsOpen()) return;
  const std::int32_t count = reader.ReadInt();
  // The format number follows the count, so both are read before any class is taken.
  if (reader.ReadInt() != kWeightClassFormat) return;
  for (std::int32_t i = 0; i < count && !reader.AtEnd(); ++i) {
    WeightClass c;
    c.name = names.ReadLine(reader);
    c.minWeight = reader.ReadInt();
    c.maxWeight = reader.ReadInt();
    db.weightClasses.push_back(c);
  }
}

void SaveWeightClasses(platform::FileSystem& fs, const Database& db) {
  std::string bytes;
  AppendLine(bytes, std::to_string(db.WeightClassCount()));
  AppendLine(bytes, std::to_string(kWeightClassFormat));
  for (int i = 1; i <= db.WeightClassCount(); ++i) {
    const WeightClass& c = db.weightClasses[i];
    AppendLine(bytes, c.name.View());
    AppendLine(bytes, std::to_string(c.minWeight));
    AppendLine(bytes, std::to_string(c.maxWeight));
  }
  fs.ReplaceAtomically(kFile, bytes);
}

// Ranges may overlap, and the lower index wins: with 0 to 200 as class 1 and 200 to 250 as class
// 2, a weight of 200 gives 1.
std::int32_t ClassForWeight(const Database& db, std::int32_t weight) {
  for (int i = 1; i <= db.WeightClassCount(); ++i) {
    const WeightClass& c = db.weightClasses[i];
    if (c.minWeight <= weight && weight <= c.maxWeight) return i;
  }
  return 0;
}

std::string_view WeightClassName(const Database& db, std::int32_t index) {
  // Slot 0 must exist, as it answers for every index out of range.
  if (index < 0 || index > db.WeightClassCount()) index = 0;
  return db.weightClasses[static_cast<std::size_t>(index)].name.View();
}

}  // namespace kav::database
