/*
 * Builds the ratings engine's tables in memory, one entry per call, and reads back the files it
 * writes. Wrestlers, weight classes, titles and points entries are numbered from 1, since slot 0
 * of each table is set apart, and the Add methods return the new number for use in later calls.
 * Names pass through the name store, which the constructor starts before the first one is made and
 * the destructor tears down. A title has to be added before its contenders can be set.
 */
#include "support/ratings_world.h"

#include <algorithm>

#include "database/points_tables.h"
#include "database/roster.h"

namespace kav::testing {

RatingsWorld::RatingsWorld() : fs(dir.Path()) {
  names.Start();
  // Class 0 spans 0 to 999 and is the one a NewWrestler belongs to unless told otherwise.
  db.weightClasses[0] = {names.Make("All"), 0, 999};
}

RatingsWorld::~RatingsWorld() { names.TearDown(); }

int RatingsWorld::AddWrestler(const NewWrestler& given) {
  database::Wrestler w;
  w.name = names.Make(given.name);
  std::string shortName = given.shortName;
  if (shortName.empty()) {
    const auto blank = given.name.rfind(' ');
    // "John Smith" yields "Smith"; without a blank the full name is used.
    shortName = blank == std::string::npos ? given.name : given.name.substr(blank + 1);
  }
  w.shortName = names.Make(shortName);
  w.rosterClass = 1;
  w.weight = given.weight;
  w.gender = given.gender;
  w.styleBits = given.styleBits;
  w.weightClassIndex = given.weightClassIndex;
  w.brandIndex = given.brandIndex;
  db.wrestlers.push_back(w);
  const int index = db.WrestlerCount();
  // Run after the push, so that the new wrestler is among the names being indexed.
  database::IndexWrestlerNames(db);
  db.wrestlerOrder.push_back(index);
  return index;
}

int RatingsWorld::AddWeightClass(std::string_view name, int minWeight, int maxWeight) {
  db.weightClasses.push_back({names.Make(name), minWeight, maxWeight});
  return db.WeightClassCount();
}

int RatingsWorld::AddTitle(std::string_view holder, std::string_view displayName, int matchType) {
  database::Title t;
  t.holder = names.Make(holder);
  t.displayName = names.Make(displayName);
  t.matchType = matchType;
  db.titles.push_back(std::move(t));
  // Taken from the stored title, because t has been moved from by now.
  db.titleNameList.push_back(db.titles.back().displayName);
  return db.TitleCount();
}

void RatingsWorld::SetContenders(int title, std::initializer_list<std::string_view> contenders) {
  database::ContenderTable& table = db.titles[title].contenders;
  table.entries[0].name = db.titles[title].holder;
  table.count = 0;
  // The count is raised before the write, so the first contender lands in entry 1 and the holder
  // in entry 0 is kept. Two contenders leave a count of 2. Entries beyond the new count are not
  // cleared.
  for (std::string_view name : contenders) table.entries[++table.count].name = names.Make(name);
}

int RatingsWorld::AddPoints(database::PointsTable& table, const NewPoints& given) {
  database::PointsEntry e;
  e.name = names.Make(given.name);
  e.rating = given.rating;
  e.matches = given.matches;
  e.wins = given.wins;
  e.losses = given.losses;
  e.draws = given.draws;
  e.streak = given.streak;
  e.maxWeight = given.maxWeight;
  e.gender = given.gender;
  e.brandIndex = given.brandIndex;
  e.members = given.members;
  e.memberCount = static_cast<int>(given.members.size());
  // The keys must be set before the entry is stored, since the wins and draws orders below compare
  // them rather than the plain counts.
  e.winsKey = database::WinsKey(given.wins, given.losses, given.draws, given.streak);
  e.drawsKey = database::DrawsKey(given.wins, given.losses, given.draws, given.streak);
  table.entries.push_back(e);
  // Slot 0 is not counted, so the result is also the index of the entry just added.
  table.entryCount = static_cast<int>(table.entries.size()) - 1;

  // Rebuilt orders, ties in entry order.
  auto build = [&](std::vector<std::int32_t>& order, auto before) {
    // Each order keeps a 0 in slot 0, so position 1 holds the first entry. Ratings of 50, 80 and
    // 50 give the ranking 0, 2, 1, 3: the stable sort leaves the two equal ones as they were
    // added.
    order.assign(1, 0);
    for (int i = 1; i <= table.entryCount; ++i) order.push_back(i);
    std::stable_sort(order.begin() + 1, order.end(),
                     [&](int a, int b) { return before(table.entries[a], table.entries[b]); });
  };
  using E = database::PointsEntry;
  build(table.rankingOrder, [](const E& a, const E& b) { return a.rating > b.rating; });
  // Names run upwards, while the other orders put the largest value first.
  build(table.nameOrder, [](const E& a, const E& b) { return a.name.View() < b.name.View(); });
  build(table.winsOrder, [](const E& a, const E& b) { return a.winsKey > b.winsKey; });
  build(table.lossesOrder, [](const E& a, const E& b) { return a.losses > b.losses; });
  build(table.drawsOrder, [](const E& a, const E& b) { return a.drawsKey > b.drawsKey; });
  build(table.streakOrder, [](const E& a, const E& b) { return a.streak > b.streak; });
  return table.entryCount;
}

std::string RatingsWorld::Read(std::string_view file) {
  fs.FlushLogs();
  return dir.Read(file);
}

std::vector<std::string> RatingsWorld::ReadLines(std::string_view file) {
  const std::string bytes = Read(file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const auto end = bytes.find("\r\n", start);
    // Text after the last CR LF counts as a line, but a closing CR LF adds no empty one: "a", CR
    // LF, CR LF, "b" gives "a", "" and "b".
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace kav::testing
