// The tool's window for the run.
#include "startup/run_tool.h"

#include "chronix/wrestler_records.h"
#include "ranklet/main_window.h"

namespace kav::startup {

void RunTool(Session& session) {
  if (session.run.mode == database::PluginMode::Ranklet) {
    ranklet::RunRankletWindow(session);
    return;
  }
  chronix::RunWrestlerRecords(session, session.run.gameWindow);
}

}  // namespace kav::startup
