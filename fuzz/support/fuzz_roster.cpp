/*
 * Fills a database straight from lines of text, without reading roster or title files. Wrestlers
 * are all appended before the name index and the sort order are built, since both cover the
 * finished list.
 */
#include "support/fuzz_roster.h"

#include "database/roster.h"

namespace kav::fuzz {

void AddWrestlers(database::NameStore& names, database::Database& db,
                  const std::vector<std::string_view>& lines) {
  for (std::string_view line : lines) {
    database::Wrestler w;
    w.name = names.Make(line);
    w.shortName = names.Make(database::DerivedShortName(w.name.View()));
    w.rosterClass = 1;
    db.wrestlers.push_back(w);
  }
  database::IndexWrestlerNames(db);
  database::SortWrestlerOrder(db);
}

void AddTitles(database::NameStore& names, database::Database& db,
               const std::vector<std::string_view>& lines, int matchType) {
  for (std::string_view line : lines) {
    database::Title t;
    t.holder = names.Make("vacant");
    t.displayName = names.Make(line);
    t.matchType = matchType;
    // The name is stored here before t is moved from, and both lists grow together.
    db.titleNameList.push_back(t.displayName);
    db.titles.push_back(std::move(t));
  }
}

}  // namespace kav::fuzz
