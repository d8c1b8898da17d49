// The game's titles (card.ttl).
#include "database/titles.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "database/brands.h"
#include "database/save_lines.h"
#include "database/weight_classes.h"

namespace kav::database {

namespace {

// Builds the 1-based title table from card.ttl, completes it from details.ttl and writes those
// details back. The whole table is made first, since a details record finds its title by display
// name; class and brand names become indexes, so both of those tables must be loaded before.
// Saving turns the indexes back into names, so a record keeps its meaning when classes or brands
// change places.
constexpr std::string_view kTitleFile = "card.ttl";
constexpr std::string_view kDetailsFile = "details.ttl";
// Ten times the game's 31. Every title keeps a contender table of its own (40 KB), so a file
// announcing thousands would take gigabytes: the titles after the last that fits are not read.
constexpr std::int32_t kTitleCapacity = 310;

// The text between the n-th "|" and the next one (n from 0: the text before the first).
std::string_view BarPart(std::string_view line, int n) {
  // For "female|12|East", n = 1 passes one bar, so start is 7 and end is 9, which gives "12"; n =
  // 2 finds no further bar and takes the rest of the line. Too few bars give an empty text.
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const auto bar = line.find('|', start);
    if (bar == std::string_view::npos) return {};
    start = bar + 1;
  }
  const auto end = line.find('|', start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

void ReadDetails(platform::FileSystem& fs, Database& db) {
  platform::TextReader reader = fs.OpenText(kDetailsFile);
  if (!reader.IsOpen()) return;
  // The keys are views of the titles' names, so the titles must not change while the map is in
  // use. A repeated name stands for its first title, as emplace keeps the entry it has.
  std::unordered_map<std::string_view, std::int32_t> titleByName;
  for (int t = 1; t <= db.TitleCount(); ++t)
    titleByName.emplace(db.titles[t].displayName.View(), t);

  while (!reader.AtEnd()) {
    const std::string name = reader.ReadLine();
    const std::string className = reader.ReadLine();
    const std::string rest = reader.ReadLine();
    const auto found = titleByName.find(name);
    // The record's three lines are read by now, so skipping an unknown title leaves the reader at
    // the next record.
    if (found == titleByName.end()) continue;
    Title& title = db.titles[found->second];
    title.gender = GenderFromText(BarPart(rest, 0));
    // Searched from the end, so of equal class names the highest index wins; an unknown name
    // leaves the 0 that LoadTitles set.
    for (int j = db.WeightClassCount(); j >= 0; --j) {
      if (db.weightClasses[j].name.View() == className) {
        title.weightClassIndex = j;
        break;
      }
    }
    title.styleMask = platform::RoundToInt32(platform::ParseDecimal(BarPart(rest, 1)));
    const std::string_view brand = BarPart(rest, 2);
    // Stays 0 for an unknown brand; of equal names the lowest index wins here.
    title.brandIndex = 0;
    for (int k = 0; k <= db.BrandCount(); ++k) {
      if (db.brandNames[k].View() == brand) {
        title.brandIndex = k;
        break;
      }
    }
  }
}

}  // namespace

std::string_view GenderText(std::int32_t gender) {
  if (gender == 2) return "all";
  if (gender == 1) return "female";
  return "male";
}

std::int32_t GenderFromText(std::string_view text) {
  if (text == "male") return 0;
  if (text == "female") return 1;
  return 2;
}

void LoadTitles(platform::FileSystem& fs, NameStore& names, Database& db) {
  db.titles.resize(1);
  db.titleNameList.clear();
  platform::TextReader reader = fs.OpenText(kTitleFile);
  db.cardTtlOpened = reader.IsOpen();
  if (!db.cardTtlOpened) return;
  // A count of zero or less reads no titles, and a count beyond the file's records stops at its
  // end.
  const std::int32_t count = std::min(reader.ReadInt(), kTitleCapacity);
  for (std::int32_t i = 0; i < count && !reader.AtEnd(); ++i) {
    Title title;
    title.holder = names.ReadLine(reader);
    title.displayName = names.ReadLine(reader);
    title.matchType = reader.ReadInt();
    title.gender = 2;
    title.weightClassIndex = 0;
    db.titleNameList.push_back(title.displayName);
    db.titles.push_back(std::move(title));
  }
  ReadDetails(fs, db);
}

void SaveTitleDetails(platform::FileSystem& fs, const Database& db) {
  if (db.TitleCount() == 0) return;  // nothing loaded: the details on disk stay
  std::string bytes;
  for (int t = 1; t <= db.TitleCount(); ++t) {
    const Title& title = db.titles[t];
    AppendLine(bytes, title.displayName.View());
    AppendLine(bytes, WeightClassName(db, title.weightClassIndex));
    std::string details(GenderText(title.gender));
    details.append("|").append(std::to_string(title.styleMask)).append("|");
    details.append(BrandName(db, title.brandIndex));
    AppendLine(bytes, details);
  }
  fs.ReplaceAtomically(kDetailsFile, bytes);
}

}  // namespace kav::database
