// The POSIX side of stop_signals.h: SIGINT, SIGTERM and SIGHUP.
#include <signal.h>

#include <atomic>

#include "platform/stop_signals.h"

namespace kav::platform {

namespace {

// A signal handler can only reach state of the process's own: the one flag of the run.
std::atomic<bool> stopRequested{false};

void OnStopSignal(int signalNumber) {
  if (stopRequested.exchange(true)) {
    // The second request: ended at once, by the signal's own default action.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
  }
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a wait in progress returns, and the run looks at the flag
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}

bool StopRequested() { return stopRequested.load(std::memory_order_relaxed); }

}  // namespace kav::platform
