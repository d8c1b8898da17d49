// The title side of the history: the titles a wrestler held with every reign, the list of all
// titles, the holders of one title and the text of its title matches. Every call rereads the
// history files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/list_table.h"
#include "history/chronix_context.h"

namespace kav::history {

// "|B|C|D|" as "B, C and D".
std::string PartnerListText(std::string_view partners);

// The lines of the wrestler's title history: "Titles Held:" with a reign count per title, then
// per title its reigns with where each was won, from whom, how it ended and its defenses.
// Empty when the wrestler never won a title.
std::vector<std::string> TitlesHeld(ChronixContext& ctx, std::string_view wrestler);

// Every title of the game with its type and its numbers of title matches and changes.
database::ListTable TitleListTable(ChronixContext& ctx);

// The holders of a title, latest reign first, with the cards each reign lasted ("+" while it
// still runs) and its defenses; only the columns for an empty title.
database::ListTable HoldersTable(ChronixContext& ctx, std::string_view title);

// The title matches of a title as one text with CR LF line ends: all of them for reign 0,
// else those of the reign and the change that ended it; only the changes when ignoring
// defenses.
std::string TitleDefenses(ChronixContext& ctx, std::string_view title, int reign,
                          bool ignoreDefenses);

// The number of archived cards, the first number of card.inf (0 when it is missing).
int ArchivedCardCount(platform::FileSystem& fs);

}  // namespace kav::history
