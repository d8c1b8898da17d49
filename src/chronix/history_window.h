// The Chronix's main window: the wrestlers with a history, the chosen wrestler's record against
// every opponent, the matches against the opponent chosen in that table, and the titles held.
// It shows what the last archive parse wrote; the parse runs just before it opens.
#pragma once

#include "session/session.h"
#include "ui/dialog_template.h"

namespace kav::chronix {

extern const ui::DialogTemplate kHistoryWindow;

// Runs the window modally over owner until "&OK" or its close box ends it.
void ShowHistoryWindow(Session& session, ui::WindowHandle owner);

}  // namespace kav::chronix
