// Opening the Chronix.
#include "chronix/wrestler_records.h"

#include "chronix/history_window.h"
#include "chronix/window_context.h"
#include "history/parser.h"
#include "platform/stop_signals.h"

namespace kav::chronix {

// Parses the card archive behind a progress window, flushes the logs, and then opens the history
// window whether or not the parse was complete.
void RunWrestlerRecords(Session& session, ui::WindowHandle owner) {
  history::ChronixContext ctx = ContextOf(session);
  ui::Ui& ui = session.ui;
  const bool complete = history::ParseCardArchive(
      ctx, history::ParseProgress{
               [&](std::string_view caption, int steps) { ui.OpenProgress(caption, steps, owner); },
               [&](int step) { ui.SetProgress(step); },
               [&] { ui.CloseProgress(); },
           });
  session.fs.FlushLogs();
  // A parse cut short by a stop request gets no warning, so no message box waits for an answer
  // during the stop.
  if (!complete && !platform::StopRequested())
    ui.Message({.text = std::string(history::kHistoryIncompleteText),
                .caption = session.run.toolTitle,
                .buttons = ui::MessageButtons::Ok,
                .icon = ui::MessageIcon::Warning},
               owner);
  ShowHistoryWindow(session, owner);
}

}  // namespace kav::chronix
