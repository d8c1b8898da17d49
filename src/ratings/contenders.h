// The champion and top contenders of every title: the holders of later titles, then the
// best-rated free wrestlers or teams, titles earlier in the list served first; the shown title's
// contenders are then ranked by their head-to-head points.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/tables.h"
#include "platform/file_system.h"
#include "ratings/ratings_state.h"

namespace kav::ratings {

// The separator under the champion line of the contender list.
inline constexpr std::string_view kContenderSeparator = "--------------------------------------";

// Rebuilds every title's ContenderTable for the shown title titleIndex, writes the choice's trace
// to "log.txt" and ranks the shown title's contenders (RankContenders). Returns the whole
// contender list: "Champion: " or "Champions. " + holder, the separator, then one line per
// contender, best first. Nothing (the list stays as it is) for title 0 or a title with more than
// three people per side. contenderShowCount above 100 counts as 100, the size of a table.
std::optional<std::vector<std::string>> BuildContenders(platform::FileSystem& fs,
                                                        database::Database& db,
                                                        int contenderShowCount, int titleIndex,
                                                        RatingsState& state);

}  // namespace kav::ratings
