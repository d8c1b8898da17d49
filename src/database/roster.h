// The roster: the wrestlers of the running game (circdb.dat), their details from the shared
// wrestler file (..\data\wrestlrs.dat through ..\data\wrestlrs.idx), and the weight class and
// brand the user gave each of them (wwcl.dat).
#pragma once

#include <cstdint>
#include <string_view>

#include "database/name_store.h"
#include "database/tables.h"
#include "platform/file_system.h"

namespace kav::database {

// 1 for a status of 1 to 99 (hired), 0 for exactly 100 or a negative status, 2 for 0 or above 100.
std::int32_t RosterClassFor(std::int32_t statusCode);
// The name form used on cards when the wrestler file gives none: the text after the last blank
// (the whole name when it has none).
std::string_view DerivedShortName(std::string_view name);

// The first wrestler, from 1 upward, whose Name equals the text exactly (case-sensitive); 0 when
// none does. A hash lookup, kept up to date by LoadRoster and IndexWrestlerNames.
std::int32_t FindWrestler(const Database& db, std::string_view name);
// Rebuilds the name index behind FindWrestler (after the roster's names change).
void IndexWrestlerNames(Database& db);
// WrestlerOrder: the wrestler indexes sorted by Name, plain byte order.
void SortWrestlerOrder(Database& db);

// Needs the weight classes and brands loaded (wwcl.dat names them). When circdb.dat cannot be
// opened the roster is empty and the database remembers that, so that SaveWrestlerMappings keeps
// the user's wwcl.dat. A count larger than the file's records ends with the file.
void LoadRoster(platform::FileSystem& fs, NameStore& names, Database& db);
// wwcl.dat replaced atomically: Name, then "class|brand", for every wrestler with a weight class
// or a brand. Left untouched when the roster holds no wrestler (circdb.dat missing, empty or
// unreadable), so that a roster that failed to load never empties the user's mappings.
void SaveWrestlerMappings(platform::FileSystem& fs, const Database& db);

}  // namespace kav::database
