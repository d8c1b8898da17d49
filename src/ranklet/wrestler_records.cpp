#include "ranklet/wrestler_records.h"

#include "history/wrestler_records.h"

namespace kav::ranklet {

// The Chronix parses the archive and runs its window over the Ranklet's; the Ranklet resumes
// when it closes.
void OpenWrestlerRecords(Session& session, ui::WindowHandle owner) {
  history::RunWrestlerRecords(session, owner);
}

}  // namespace kav::ranklet
