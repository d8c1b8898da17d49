// The Ranklet's one window: ratings by type, gender, weight class, brand and order; the titles
// with their champion and top contenders; and the editors of weight classes, brands and
// mappings. Edits change the database in memory; start-up saves it after the window closes.
#pragma once

#include <string_view>

#include "database/tables.h"
#include "session/session.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"

namespace kav::ranklet {

extern const ui::DialogTemplate kRankletWindow;

// Builds the window, runs it modally (owned by the game's window) and returns when it closed.
void RunRankletWindow(Session& session);

// Reads the window's selections into RankletView and rebuilds the ratings table.
void RefreshRatings(Session& session, ui::Dialog& window);
// Lists the titles of the chosen brand (every brand for "All") with at most three per side.
void RefillTitleList(Session& session, ui::Dialog& window);
// Lists "All" and the brands; no entry is selected afterwards.
void RefillBrandList(Session& session, ui::Dialog& window);
// The first title (1..TitleCount) whose name equals the text exactly, 0 when none does.
int FindTitleByName(const database::Database& db, std::string_view name);
// The champion and ranked top contenders of a title in the contender list; title 0 leaves the
// list as it is.
void ShowContenders(Session& session, ui::Dialog& window, int title);

}  // namespace kav::ranklet
