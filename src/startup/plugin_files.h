// The small plugin files start-up reads and writes itself: cardwre.map, conf.cnf, card.cfg,
// and the Chronix's temporary folder.
#pragma once

#include <string_view>

#include "database/name_store.h"
#include "database/run_state.h"
#include "platform/file_system.h"

namespace kav::startup {

// Every line holding "=" adds a pair: the text before the first "=" and the text between the
// first and the second "=" (to the end of the line without a second one), untrimmed.
void ReadCardNameMap(platform::FileSystem& fs, database::NameStore& names, database::RunState& run);
// conf.cnf's first number, 5 when the file is missing or holds 0.
int ReadContenderShowCount(platform::FileSystem& fs, std::string_view pluginDataFolder);
// card.cfg's first number, 0 when the file cannot be opened.
int ReadRosterScope(platform::FileSystem& fs);
// conf.cnf replaced (atomically) by the count on one line.
void WriteContenderShowCount(platform::FileSystem& fs, std::string_view pluginDataFolder,
                             int count);
// Every file that "tempwlr\*.*" lists is deleted; the folder and its subfolders stay. With a
// cleaner program set, the files go with the folder to a cleaner that deletes them after the
// run, and an empty tempwlr takes the folder's place.
void ClearHistoryFolder(platform::FileSystem& fs);
// What the cleaners of dead runs left of tempwlr (tempwlr.kavdel.ID folders) is deleted.
void RemoveDeadRunsHistory(platform::FileSystem& fs);

}  // namespace kav::startup
