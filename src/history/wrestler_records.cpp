/*
 * Reads the card archive while the user interface shows the progress, flushes the logs and then
 * opens the history window. The parser reaches the progress display only through the three
 * callbacks passed here.
 */
#include "history/wrestler_records.h"

#include "history/history_window.h"
#include "history/parser.h"
#include "history/window_context.h"
#include "platform/stop_signals.h"

namespace kav::history {

void RunWrestlerRecords(Session& session, ui::WindowHandle owner) {
  ChronixContext ctx = ContextOf(session);
  ui::Ui& ui = session.ui;
  const bool complete = ParseCardArchive(
      ctx, ParseProgress{
               [&](std::string_view caption, int steps) { ui.OpenProgress(caption, steps, owner); },
               [&](int step) { ui.SetProgress(step); },
               [&] { ui.CloseProgress(); },
           });
  session.fs.FlushLogs();
  // An incomplete parse is reported only when no stop was requested; the history window opens in
  // either case.
  if (!complete && !platform::StopRequested())
    ui.Message({.text = std::string(kHistoryIncompleteText),
                .caption = session.run.toolTitle,
                .buttons = ui::MessageButtons::Ok,
                .icon = ui::MessageIcon::Warning},
               owner);
  ShowHistoryWindow(session, owner);
}

}  // namespace kav::history
