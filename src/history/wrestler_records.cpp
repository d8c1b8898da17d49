#include "history/wrestler_records.h"

#include "history/history_window.h"

namespace kav::history {

// The archive parse joins here when the parser lands; the window shows the history folder as
// it is until then.
void RunWrestlerRecords(Session& session, ui::WindowHandle owner) {
  ShowHistoryWindow(session, owner);
}

}  // namespace kav::history
