// The script that drives the headless backend: one action per line, read before the run starts.
// Lines that cannot be understood are kept with their message, so that the run reports them
// at the moment they would have been applied.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"

namespace kav::ui::script {

enum class Verb {
  Click,        // click ID
  Select,       // select ID N | select ID "TEXT"
  DoubleClick,  // dblclick ID N
  SetText,      // settext ID "TEXT"
  Blur,         // blur ID
  Close,        // close
  Answer,       // answer yes|no|ok|cancel
  Input,        // input "TEXT"
  InputCancel,  // input-cancel
  Dump,         // dump [ID]
  Wait,         // wait MILLISECONDS: the user does nothing for that long
};

struct Action {
  Verb verb = Verb::Close;
  std::optional<ControlId> id;      // the control, when the action names one
  std::optional<int> index;         // select / dblclick by item number
  std::optional<std::string> text;  // UTF-8 as written in the script
  Answer answer = Answer::Ok;
};

// One meaningful line of the script: an action, or the reason it is not one.
struct ScriptLine {
  int line = 0;  // 1-based line number in the script text
  std::optional<Action> action;
  std::string error;  // set when action is empty
};

// Splits the script into its action lines; blank lines and comment lines ("#" as the first
// non-blank character) are left out. Lines end with LF, an optional CR before it is dropped.
std::vector<ScriptLine> ParseScript(std::string_view text);

// The script word of a message box reply ("ok", "cancel", "yes", "no").
std::string_view AnswerWord(Answer answer);

}  // namespace kav::ui::script
