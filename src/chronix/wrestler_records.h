// Opening the Chronix: the card archive is parsed into the history folder behind the progress
// window, then the history window runs over owner until it closes. Start-up runs it in the
// Chronix mode over the game's window; the Ranklet's "Wrestler Records" over its own window.
#pragma once

#include "session/session.h"
#include "ui/dialog.h"

namespace kav::chronix {

void RunWrestlerRecords(Session& session, ui::WindowHandle owner);

}  // namespace kav::chronix
