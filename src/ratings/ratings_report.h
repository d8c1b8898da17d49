// The ratings export: the Ranklet's current selection of a points table as a fixed-column text
// report, ratings.tmp in the plugin data folder, opened in the text viewer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/tables.h"
#include "platform/file_system.h"
#include "ratings/ranklet_view.h"

namespace kav::ratings {

// The number in decimal, preceded by blanks up to width characters; a longer number stays whole.
std::string RightAlign(std::int64_t number, int width);

// The report's lines (without line ends). The selection's gender, weight class and brand come
// from the view; the ratings type, sort key and order from the window's option buttons.
std::vector<std::string> RatingsReportLines(const database::Database& db,
                                            database::RatingsType type, int sortKey, bool inverted,
                                            const RankletView& view);

// Writes pluginDataFolder + "\ratings.tmp" and starts the viewer on it; false (and no viewer)
// when it cannot be written, the file system's LastSaveProblem saying why.
bool ExportRatingsReport(platform::FileSystem& fs, database::Database& db,
                         std::string_view pluginDataFolder, database::RatingsType type, int sortKey,
                         bool inverted, const RankletView& view);

}  // namespace kav::ratings
