// The Ranklet's brand commands: add, rename and delete a brand of the brand list. Deleting
// renumbers every wrestler and title so that each keeps its brand.
#pragma once

#include "session/session.h"
#include "ui/dialog.h"

namespace kav::ranklet {

// Asks for a name; true when a brand was added (at the end of the list).
bool AddBrand(Session& session, ui::WindowHandle owner);
// Asks for brand k's new name (k > 0); a blank answer keeps the old name.
void RenameBrand(Session& session, int k, ui::WindowHandle owner);
// Asks, then deletes brand k (k > 0): the brands after it move down, wrestlers and titles of
// brand k get no brand and those of later brands follow them. True when it was deleted.
bool DeleteBrand(Session& session, int k, ui::WindowHandle owner);

}  // namespace kav::ranklet
