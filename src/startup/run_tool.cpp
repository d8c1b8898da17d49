#include "startup/run_tool.h"

#include "history/wrestler_records.h"

namespace kav::startup {

// Until the Ranklet's window is built, its run shows an empty window with the tool's caption.
void RunTool(Session& session) {
  if (session.run.mode == database::PluginMode::Chronix) {
    history::RunWrestlerRecords(session, session.run.gameWindow);
    return;
  }
  ui::DialogTemplate window{.caption = session.run.toolTitle, .rect = {0, 0, 200, 60}};
  session.ui.RunModal(
      window, [](ui::Dialog&, const ui::Event&) {}, session.run.gameWindow);
}

}  // namespace kav::startup
