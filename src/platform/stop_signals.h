// The system's requests to end the run (SIGINT, SIGTERM, SIGHUP; on Windows the console's
// Ctrl+C, Ctrl+Break and close): the first ends the run as the close box would, the second at
// once.
#pragma once

namespace kav::platform {

// From here on the requests are caught. The first one only makes StopRequested true: the open
// windows then close as by their close box, a parse stops, and shutdown saves the set, empties
// tempwlr and releases the lock. A second request ends the process at once.
void CatchStopSignals();
bool StopRequested();

}  // namespace kav::platform
