// The Title Histories window, opened from the history window: every title with its numbers of
// title matches and changes, the holders of the title chosen, and the text of its title matches.
// Its choice (title, reign, holder) lives in the session for the whole run.
#pragma once

#include "session/session.h"
#include "ui/dialog_template.h"

namespace kav::chronix {

extern const ui::DialogTemplate kTitleHistoriesWindow;

// Runs the window modally over owner until "&OK" or its close box ends it.
void ShowTitleHistoriesWindow(Session& session, ui::WindowHandle owner);

}  // namespace kav::chronix
