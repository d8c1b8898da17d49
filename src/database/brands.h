// The plugin's brand list, brands.dat in the working folder: one brand name per line. Entry 0
// holds no name after loading (a BrandIndex of 0 means no brand).
#pragma once

#include <cstdint>
#include <string_view>

#include "database/name_store.h"
#include "database/tables.h"
#include "platform/file_system.h"

namespace kav::database {

// Every line of the file up to its end is a brand, empty lines included.
void LoadBrands(platform::FileSystem& fs, NameStore& names, Database& db);
// Brands 1..count, one per line (atomic).
void SaveBrands(platform::FileSystem& fs, const Database& db);
// The name of brand entry `index`; an index outside the list reads as entry 0.
std::string_view BrandName(const Database& db, std::int32_t index);

}  // namespace kav::database
