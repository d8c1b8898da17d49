#include "ranklet/wrestler_records.h"

namespace kav::ranklet {

// Hook for the Chronix windows: the card archive parse and the Chronix window owned by the
// Ranklet are wired here when they are built. Until then the button does nothing.
void OpenWrestlerRecords(Session&, ui::WindowHandle) {}

}  // namespace kav::ranklet
