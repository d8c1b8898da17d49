// The exports' tables, built by the same engines as the windows from the loaded game (and, for
// the history exports, from the card archive's parse). Cells are UTF-8.
#pragma once

#include <string>
#include <vector>

#include "commands/game.h"
#include "commands/table.h"
#include "database/tables.h"

namespace kav::commands {

struct RatingsChoice {
  database::RatingsType type = database::RatingsType::Singles;
  int gender = 2;       // 0 male, 1 female, 2 all
  int weightClass = 0;  // 0: All
  int brand = 0;        // 0: All
  int sortKey = 0;      // 0 ranking, 1 name, 2 wins, 3 losses, 4 draws, 5 streak
  bool inverted = false;
  bool record = true;  // the wins, losses, draws and streak columns
};

// rank (empty for a row tied with the one above), name, and with the record wins, losses,
// draws, streak: the Ranklet's ratings table for these choices.
Table RatingsExport(Game& game, const RatingsChoice& choice);

// title, position (0 for the champion), name, points (empty for the champion): the contender
// list of each title, the contenders ranked by their head-to-head points.
Table ContendersExport(Game& game, const std::vector<int>& titles, int count);

// wrestler, rank, opponent, matches, wins, losses, draws, score: each wrestler's record against
// every opponent met, best score first. matchFilter as the "Count Matches" options.
Table RecordsExport(Game& game, const std::vector<std::string>& wrestlers, int matchFilter);

// wrestler, card, card_label, header, result, opponents, text, notes: the wrestler's matches
// (those against the opponent when one is given).
Table MatchesExport(Game& game, const std::string& wrestler, const std::string* opponent);

// title, reign, holder, partners, won_card, won_at, from, lost_card, lost_at, to, cards,
// current, defenses: every reign of each title.
Table TitlesExport(Game& game, const std::vector<int>& titles);

}  // namespace kav::commands
