#include "startup/run_tool.h"

#include "ranklet/main_window.h"

namespace kav::startup {

void RunTool(Session& session) {
  if (session.run.mode == database::PluginMode::Ranklet) {
    ranklet::RunRankletWindow(session);
    return;
  }
  // Until the Chronix windows are built, its run shows an empty window with the tool's caption.
  ui::DialogTemplate window{.caption = session.run.toolTitle, .rect = {0, 0, 200, 60}};
  session.ui.RunModal(
      window, [](ui::Dialog&, const ui::Event&) {}, session.run.gameWindow);
}

}  // namespace kav::startup
