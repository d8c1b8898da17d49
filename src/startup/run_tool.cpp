#include "startup/run_tool.h"

namespace kav::startup {

// Until the tools' windows are built, the run shows an empty window with the tool's caption.
void RunTool(Session& session) {
  ui::DialogTemplate window{.caption = session.run.toolTitle, .rect = {0, 0, 200, 60}};
  session.ui.RunModal(window, [](ui::Dialog&, const ui::Event&) {}, session.run.gameWindow);
}

}  // namespace kav::startup
