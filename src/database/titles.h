// The game's titles (card.ttl: holder, name and match type of each championship), completed by
// the plugin's details.ttl (weight class, gender, style mask and brand of each title).
#pragma once

#include <cstdint>
#include <string_view>

#include "database/name_store.h"
#include "database/tables.h"
#include "platform/file_system.h"

namespace kav::database {

// "male" for 0, "female" for 1, "all" for 2 (and, when saving, "male" for any other value).
std::string_view GenderText(std::int32_t gender);
// 0 for exactly "male", 1 for exactly "female", else 2.
std::int32_t GenderFromText(std::string_view text);

// card.ttl, then details.ttl; needs the weight classes (class 0 included) and the brands. When
// card.ttl cannot be opened there are no titles, details.ttl is not read, and the database
// remembers it so that SaveTitleDetails keeps the user's details.ttl.
void LoadTitles(platform::FileSystem& fs, NameStore& names, Database& db);
// details.ttl replaced atomically: per title its name, its class name and
// "gender|style|brand". Left untouched when no title was loaded (card.ttl missing or empty).
void SaveTitleDetails(platform::FileSystem& fs, const Database& db);

}  // namespace kav::database
