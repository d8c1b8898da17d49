// The Ranklet's message boxes as data: text, buttons, icon and modality of each, as the user
// sees them. The caption is the tool's caption unless a box says otherwise.
#pragma once

#include <string>
#include <string_view>

#include "session/session.h"
#include "ui/ui.h"

namespace kav::ranklet {

using ui::MessageBoxSpec;
using ui::MessageButtons;
using ui::MessageIcon;

// A plain notice: OK, no icon, task-modal and brought to the foreground.
inline MessageBoxSpec Notice(std::string text) {
  return {.text = std::move(text),
          .buttons = MessageButtons::Ok,
          .icon = MessageIcon::None,
          .taskModal = true,
          .foreground = true};
}

// A question whose safe answer, No, is the default; system-modal.
inline MessageBoxSpec GuardedQuestion(std::string text) {
  return {.text = std::move(text),
          .buttons = MessageButtons::YesNo,
          .icon = MessageIcon::Question,
          .defaultButton = 1,
          .systemModal = true};
}

// Shows a box with the tool's caption.
inline ui::Answer ShowToolMessage(Session& session, MessageBoxSpec box, ui::WindowHandle owner) {
  box.caption = session.run.toolTitle;
  return session.ui.Message(box, owner);
}

// Says that a report or export could not be written: the file and the system's reason, from
// the file system's last failed write.
inline void ReportUnwrittenFile(Session& session, ui::WindowHandle owner) {
  const auto& problem = session.fs.LastSaveProblem();
  const std::string text = problem
                               ? problem->file + " could not be written (" + problem->reason + ")."
                               : std::string("The file could not be written.");
  ShowToolMessage(
      session, {.text = text, .buttons = MessageButtons::Ok, .icon = MessageIcon::Warning}, owner);
}

}  // namespace kav::ranklet
