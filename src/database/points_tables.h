// The game's points tables: one record per competitor (card.pts singles, cardt.pts tag teams,
// cards.pts six-man trios), resolved on the roster, rated with the game's settings and ordered
// six ways; and the overall table, one entry per wrestler summing every record they are in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/name_store.h"
#include "database/tables.h"
#include "platform/file_system.h"

namespace kav::database {

// The game's rating settings: the first three from kav.cnf in the working folder (0 or absent
// gives the default), the last two from ..\kav.cnf.
struct RatingSettings {
  std::int32_t addPointsForWin = 500;
  std::int32_t deductPointsForLoss = 250;
  std::int32_t titleBonusValue = 10000;
  std::int32_t winningStreakImportance = 0;
  std::string ignoreTitlesInGlobalRatings;  // non-empty: no title bonus in the overall table
};
RatingSettings ReadRatingSettings(platform::FileSystem& fs);

// Wins, then fewer losses, then draws, then streak; and draws, then wins, then fewer losses,
// then streak. Held within the 64-bit range.
std::int64_t WinsKey(std::int32_t wins, std::int32_t losses, std::int32_t draws,
                     std::int32_t streak);
std::int64_t DrawsKey(std::int32_t wins, std::int32_t losses, std::int32_t draws,
                      std::int32_t streak);

// The rating of an entry: average score, the win/loss term (never below 0), the streak term (a
// streak of 0 or below adds nothing) and the title bonus of the first title (1-based, 0: none)
// whose holder names the entry's people.
double RatingOf(const PointsEntry& entry, const RatingSettings& settings, int bonusTitle,
                int titleCount);

// The people of every title's holder (index 1..TitleCount), for the title bonus.
std::vector<std::vector<std::string>> HolderPieces(const Database& db, const TeamsFile& teams);
// The first title whose holder names the same people, 0 when none does.
int BonusTitle(const std::vector<std::string>& pieces,
               const std::vector<std::vector<std::string>>& holders);

// The six orderings, each a list of entry indexes for ranks 1..EntryCount. Equal keys keep
// entry order.
void BuildOrders(PointsTable& table);

// What the tables of one start-up load share: the rating settings (the settings files do not
// change while the tables are built) and the lookups of the roster's and the teams' names. It is
// made by the first table that needs it and must be dropped when the roster, the titles or the
// teams change.
struct PointsLoad;

// Reads one points file into the table. Records naming anyone who is not on the roster, and
// with a RosterScope of 0 records with a member whose RosterClass is 0, are dropped. With
// `shared`, the settings and lookups held there are used (and made there when it is empty);
// without, they are made for this table alone.
void LoadPointsTable(platform::FileSystem& fs, NameStore& names, Database& db,
                     std::int32_t rosterScope, PointsTable& table, std::string_view fileName,
                     std::shared_ptr<PointsLoad>* shared = nullptr);
// The overall table from the three loaded tables.
void BuildOverallTable(platform::FileSystem& fs, Database& db,
                       std::shared_ptr<PointsLoad>* shared = nullptr);

}  // namespace kav::database
