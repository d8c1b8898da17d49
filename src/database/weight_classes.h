// The plugin's weight classes, kept in the game's shared data folder as ..\data\wclasses.dat
// (format 3). Class 0 is "All", 0 to 999 pounds; start-up sets it after loading.
#pragma once

#include <cstdint>
#include <string_view>

#include "database/name_store.h"
#include "database/tables.h"
#include "platform/file_system.h"

namespace kav::database {

inline constexpr std::int32_t kWeightClassFormat = 3;

// Classes 1..count from the file; none when it is missing or not in format 3. Class 0 is kept.
void LoadWeightClasses(platform::FileSystem& fs, NameStore& names, Database& db);
// The count, the format number 3, then name, MinWeight and MaxWeight per class (atomic).
void SaveWeightClasses(platform::FileSystem& fs, const Database& db);

// The first user class (1..count) whose inclusive range holds the weight, 0 when none does.
std::int32_t ClassForWeight(const Database& db, std::int32_t weight);
// The name of class `index`; an index outside the table reads as class 0.
std::string_view WeightClassName(const Database& db, std::int32_t index);

}  // namespace kav::database
