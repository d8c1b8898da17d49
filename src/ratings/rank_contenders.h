// Head-to-head points between a title's champion and contenders, read from every archived match,
// with a log per entry that explains each point, and the ranked contender list.
#pragma once

#include <string>
#include <vector>

#include "database/tables.h"
#include "platform/file_system.h"
#include "ratings/ratings_state.h"
#include "ratings/segment_choice.h"

namespace kav::ratings {

// For title titleIndex, whose ContenderTable already holds entry 0 (the holder) and entries
// 1..count: walks the card archive once, rebuilds the title's match list (every segment whose
// notes name the title), its head-to-head table and totals and the per-entry logs "log<j>.log",
// appends its diagnostics to "log.txt" and "log2.txt", rewrites the contender order and returns
// the contender list lines, best first: name + " (" + signed total + ")".
std::vector<std::string> RankContenders(platform::FileSystem& fs, database::Database& db,
                                        int titleIndex, RatingsState& state);

// What a ranking of title titleIndex searches the card files for: the text of the title's notes
// and the entries as the choice of segments takes them (SegmentChoice). For measuring the steps
// of a ranking one by one; the ranking makes the same itself.
struct ContenderSearch {
  std::string noteKey;
  std::vector<ChoiceEntry> entries;
};
ContenderSearch ContenderSearchOf(platform::FileSystem& fs, database::Database& db, int titleIndex);

// "name (+12)", "name (-3)", "name (+0)".
std::string ContenderLine(std::string_view name, int total);

}  // namespace kav::ratings
