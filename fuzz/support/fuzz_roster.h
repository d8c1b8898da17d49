// A roster and titles for the engine targets, from lines of the fuzz input, through the
// roster's own indexing.
#pragma once

#include <string_view>
#include <vector>

#include "database/name_store.h"
#include "database/tables.h"

namespace kav::fuzz {

// Every line is one wrestler's Name; the ShortName is derived as the roster load derives it.
void AddWrestlers(database::NameStore& names, database::Database& db,
                  const std::vector<std::string_view>& lines);
// Every line is one title's DisplayName (and its holder "vacant").
void AddTitles(database::NameStore& names, database::Database& db,
               const std::vector<std::string_view>& lines, int matchType);

}  // namespace kav::fuzz
