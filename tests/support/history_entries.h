// History files built from entries, for the tests of the readers: each entry is written with the
// parse's own layouts (MatchLines), so the readers are tested on exactly what the parse writes.
#pragma once

#include <string_view>

#include "history/history_files.h"
#include "platform/file_system.h"

namespace kav::testing {

// Appends the entry to the file of that name in the history folder (a name such as
// WrestlerHistoryName gives), creating the file when missing.
void AppendEntry(platform::FileSystem& fs, std::string_view fileName, const history::MatchEntry& e);
void AppendEntry(platform::FileSystem& fs, std::string_view fileName,
                 const history::TitleMatchEntry& e);
void AppendEntry(platform::FileSystem& fs, std::string_view fileName,
                 const history::TitleHolderEntry& e);
void AppendEntry(platform::FileSystem& fs, std::string_view fileName,
                 const history::HolderTitleEntry& e);

}  // namespace kav::testing
