// The tool's window for the run: the Ranklet's main window or the Chronix.
#pragma once

#include "session/session.h"

namespace kav::startup {

void RunTool(Session& session);

}  // namespace kav::startup
