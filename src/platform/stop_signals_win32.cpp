// The Windows side of stop_signals.h: the console's control events.
#include <windows.h>

#include <atomic>

#include "platform/stop_signals.h"

namespace kav::platform {

namespace {

// The handler runs on a thread of the system's own: the one flag of the run.
std::atomic<bool> stopRequested{false};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (stopRequested.exchange(true)) ExitProcess(1);  // the second request: at once
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    // The process ends when this returns: the run gets the few seconds the system allows to
    // close its windows and save.
    Sleep(4500);
  }
  return TRUE;
}

}  // namespace

void CatchStopSignals() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool StopRequested() { return stopRequested.load(std::memory_order_relaxed); }

}  // namespace kav::platform
