// Where the Ranklet's help page lies: beside the game's folder, in the host's plugin folder.
#pragma once

#include <string>

#include "session/session.h"

namespace kav::ranklet {

// The working folder up to and including its last separator, then the host's plugin path
// without its first character, then "\readmewc.htm"; resolved to a native path. Where that
// page is missing, the installed plugin's own copy when there is one.
std::string HelpPagePath(Session& session);

}  // namespace kav::ranklet
