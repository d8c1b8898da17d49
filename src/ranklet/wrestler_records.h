// The Ranklet's "Wrestler Records" button: the Chronix's records and title histories, opened
// over the Ranklet, which resumes when they close.
#pragma once

#include "session/session.h"
#include "ui/dialog.h"

namespace kav::ranklet {

void OpenWrestlerRecords(Session& session, ui::WindowHandle owner);

}  // namespace kav::ranklet
