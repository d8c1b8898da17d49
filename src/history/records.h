// The wrestler side of the history: who has a history, a wrestler's record against every
// opponent met, and the matches against one of them. Reads only the wrestler history files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/list_table.h"
#include "history/chronix_context.h"

namespace kav::history {

// The "Use Wrestlers" choice.
enum WrestlerFilter { kAllNames = 0, kHiredOnly = 1, kAllInDatabase = 2 };
// The "Count Matches" choice: a MatchEntry counts when (filter AND MatchKind) is not 0, so
// draws (MatchKind -1) count under every option.
enum MatchFilter { kSinglesOnly = 1, kTagsOnly = 2, kAllMatches = 3 };

// The names with a history file that the filter takes, in byte order; every name it does not
// take gets a "Not taking: " line in debug.log.
std::vector<std::string> WrestlerList(ChronixContext& ctx, int wrestlerFilter);

// Rebuilds the run's OpponentTable for the wrestler: one record per opponent met, in order of
// first meeting, and the display order by score, highest first (equal scores keep the order of
// first meeting). Partners, the wrestler itself and unknown participants go to mylog.log.
void ComputeOpponentRecords(ChronixContext& ctx, std::string_view wrestler, int matchFilter);

// The records table of the last computation: "#", "Entry", "Wins", "Losses", "Draw", "Score",
// or only "#" and "Entry" when the record columns are not shown.
database::ListTable RecordsTable(const OpponentTable& table, bool showRecord);

// The lines of the matches against an opponent of the last computation; nothing when the
// opponent is not in the table (the list keeps what it shows). Each match shows the pieces of
// its result part, or of its after part when the result part is empty.
std::optional<std::vector<std::string>> MatchesAgainst(ChronixContext& ctx,
                                                       std::string_view opponent);

// A score as the table shows it: "+3", "0", "-2".
std::string ScoreText(std::int32_t score);

}  // namespace kav::history
