// The headless user interface.
#include "ui/script/script_ui.h"

#include <chrono>
#include <thread>

#include "platform/cp1252.h"
#include "platform/stop_signals.h"

namespace kav::ui {

using script::Action;
using script::ControlState;
using script::JsonLine;
using script::ScriptLine;
using script::Verb;

namespace {

// Plays the script against the open dialogs and writes what happens as events to the output
// stream. RunModal puts a dialog on open_ and feeds it script lines through Apply, which changes
// control state and calls the dialog's handler through Notify. When a handler opens another
// dialog, the nested RunModal goes on reading at the shared position next_. Replies to message
// boxes and prompts wait in two queues until Message or Prompt takes them, oldest first. After the
// first failure no further line is applied and the open dialogs are closed.
std::string_view ButtonsWord(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return "ok";
    case MessageButtons::OkCancel:
      return "okcancel";
    case MessageButtons::YesNo:
      return "yesno";
  }
  return "ok";
}

std::string_view IconWord(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return "none";
    case MessageIcon::Warning:
      return "warning";
    case MessageIcon::Information:
      return "information";
    case MessageIcon::Question:
      return "question";
  }
  return "none";
}

// The answers a message box offers, its first button first.
std::vector<Answer> Offered(MessageButtons buttons) {
  // No branch returns an empty list; Message relies on that when it computes offered.size() - 1,
  // which would wrap round at zero.
  switch (buttons) {
    case MessageButtons::Ok:
      return {Answer::Ok};
    case MessageButtons::OkCancel:
      return {Answer::Ok, Answer::Cancel};
    case MessageButtons::YesNo:
      return {Answer::Yes, Answer::No};
  }
  return {Answer::Ok};
}

// Option buttons and check boxes share the word "check", so a dump does not tell them apart. Error
// messages take their names from script::KindName instead.
std::string_view DumpKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::GroupBox:
      return "group";
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
      return "check";
    case ControlKind::Label:
      return "label";
    case ControlKind::VerticalLine:
      return "line";
    case ControlKind::Button:
      return "button";
    case ControlKind::Edit:
      return "edit";
    case ControlKind::ListBox:
      return "listbox";
    case ControlKind::ComboBox:
      return "combo";
    case ControlKind::ListView:
      return "listview";
    case ControlKind::ProgressBar:
      return "progress";
  }
  return "control";
}

// Captions and item texts are held in Windows-1252, while Fail expects UTF-8; they pass through
// here when a message is put together.
std::string Utf8(std::string_view cp1252) { return platform::Cp1252ToUtf8(cp1252); }
std::string Id(ControlId id) { return std::to_string(id); }

// "a list box", "an edit box".
std::string AKind(ControlKind kind) {
  std::string name(script::KindName(kind));
  bool vowel = name.find_first_of("aeiou") == 0;
  return (vowel ? "an " : "a ") + name;
}

}  // namespace

// The whole script is parsed here, before any dialog opens. The stream is kept by reference and
// must outlive this object.
ScriptUi::ScriptUi(std::string_view script, std::ostream& out)
    : out_(out), lines_(script::ParseScript(script)) {}

// The flush lets a program reading the stream see each event before the run goes on.
void ScriptUi::Emit(const JsonLine& line) { out_ << line.str() << '\n' << std::flush; }

// Only reports and sets the flag; the caller must still return by itself. RunModal sees the flag
// before it would read another line.
void ScriptUi::Fail(int line, std::string_view utf8Message) {
  if (failed_) return;  // the first failure ends the run; what follows is its consequence
  failed_ = true;
  // Script words may hold any bytes; the output stays valid UTF-8.
  std::string message = platform::Cp1252ToUtf8(platform::Utf8ToCp1252(utf8Message));
  Emit(JsonLine().Text("event", "error").Int("line", line).Utf8Text("message", message));
}

// A dialog without a handler is allowed; AfterEvent runs either way. The handler may open further
// dialogs, so open_ and next_ can have moved on by the time this returns.
void ScriptUi::Notify(const OpenDialog& top, ControlId id, Notification code, int item) {
  if (*top.handler) (*top.handler)(*top.dialog, Event{.id = id, .code = code, .item = item});
  AfterEvent();
}

int ScriptUi::RunModal(const DialogTemplate& dialog, const Handler& handler, WindowHandle owner) {
  (void)owner;
  script::ScriptDialog state(*this, dialog, nextHandle_++);
  {
    // Takes the dialog off the stack even when a handler throws, so open_ never keeps a pointer to
    // a state that is gone.
    struct PopOnExit {
      std::vector<OpenDialog>& open;
      ~PopOnExit() { open.pop_back(); }
    };
    // A local copy rather than a reference into open_: a nested dialog grows that vector, which
    // may move its elements while Notify is still using this one.
    const OpenDialog top{&state, &handler};
    open_.push_back(top);
    PopOnExit pop{open_};
    Notify(top, 0, Notification::Init);
    // The dialog shows once its handler has set it up (its caption included).
    Emit(JsonLine().Text("event", "dialog").Text("caption", state.Caption()));
    // A handler that ends the dialog during Init gets here with Ended() true, and no script line
    // is used up.
    while (!state.Ended()) {
      // At the end of the script, or once the run has failed, the user closes the dialog.
      if (failed_ || next_ >= lines_.size() || platform::StopRequested()) {
        state.End(dialog.closeResult);
        break;
      }
      // The position moves on before the line is applied, because a dialog opened by that action
      // must start with the line after it.
      Apply(lines_[next_++]);
    }
  }
  // The block above has already popped the dialog, so AfterEvent below runs with only the outer
  // dialogs on open_.
  Emit(JsonLine()
           .Text("event", "closed")
           .Text("caption", state.Caption())
           .Int("result", state.Result()));
  AfterEvent();
  return state.Result();
}

// Returns false for a line that is no reply, including one that could not be parsed, and leaves
// that line to the caller.
bool ScriptUi::QueueReply(const ScriptLine& line) {
  if (!line.action) return false;
  const Action& a = *line.action;
  switch (a.verb) {
    case Verb::Answer:
      // The line number is kept because a reply that does not fit is found out only when the
      // message box appears.
      messageReplies_.push_back({line.line, a.answer});
      return true;
    case Verb::Input:
      promptReplies_.push_back({platform::Utf8ToCp1252(*a.text)});
      return true;
    case Verb::InputCancel:
      // No text means Cancel, which differs from input "": that queues an empty text as the
      // answer.
      promptReplies_.push_back({std::nullopt});
      return true;
    default:
      return false;
  }
}

// Stops at the first line that is not a reply. With answer yes, input "x", click 5 it queues two
// replies and leaves next_ at the click. A faulty line is left in place too, for Apply to report.
void ScriptUi::ReadWaitingReplies() {
  while (!failed_ && next_ < lines_.size() && QueueReply(lines_[next_])) ++next_;
}

ControlState* ScriptUi::Target(int line, const OpenDialog& top, ControlId id) {
  ControlState* control = top.dialog->Find(id);
  if (!control)
    Fail(line, "no control " + Id(id) + " in the dialog \"" + Utf8(top.dialog->Caption()) + "\"");
  return control;
}

// Expects an action with an index or a text, as select and dblclick lines have. Numbers count from
// 0: with three items 0 to 2 are valid, and 3 fails.
int ScriptUi::TargetItem(int line, const ControlState& control, const Action& action) {
  const std::string id = Id(control.def.id);
  if (action.index) {
    int index = *action.index;
    if (index >= 0 && index < control.Count()) return index;
    Fail(line, "item " + std::to_string(index) + " is out of range: control " + id + " holds " +
                   std::to_string(control.Count()) + " items");
    return -1;
  }
  // Converted first, since the items are compared byte by byte in Windows-1252. The match is
  // exact, case included; among equal items the first wins, and the others can be reached only by
  // number.
  const std::string wanted = platform::Utf8ToCp1252(*action.text);
  for (int i = 0; i < control.Count(); ++i)
    if (control.Item(i) == wanted) return i;
  Fail(line, "control " + id + " holds no item \"" + Utf8(wanted) + "\"");
  return -1;
}

void ScriptUi::Click(int line, const OpenDialog& top, ControlState& control) {
  switch (control.def.kind) {
    case ControlKind::Button:
      break;
    case ControlKind::CheckBox:
      control.checked = !control.checked;
      break;
    case ControlKind::OptionButton:
      top.dialog->CheckOption(control.def.id);
      break;
    default:
      Fail(line, "click needs a button, check box or option button; control " + Id(control.def.id) +
                     " is " + AKind(control.def.kind));
      return;
  }
  // Sent after the state has changed, so that the handler reads the new check mark.
  Notify(top, control.def.id, Notification::Clicked);
}

// The item must already be in range, as TargetItem ensures; `marked` is indexed without a further
// test.
void ScriptUi::SelectItem(const OpenDialog& top, ControlState& control, int item) {
  const ControlId id = control.def.id;
  switch (control.def.kind) {
    case ControlKind::ListBox:
      // Selecting the same line twice marks and then unmarks it; the marks on other lines stay as
      // they are.
      if (control.IsMultipleSelection()) {
        // A click toggles the line and makes it the caret.
        control.marked[item] = !control.marked[item];
        control.caret = item;
      } else {
        control.selected = item;
      }
      // A list box reports only when its template asks for it, a combo box in every case. Both
      // report even when the item was selected before.
      if (control.def.notify) Notify(top, id, Notification::SelectionChanged);
      return;
    case ControlKind::ComboBox:
      control.selected = item;
      Notify(top, id, Notification::SelectionChanged);
      return;
    case ControlKind::ListView: {
      // A click on another row: the old row loses its state, then the new row gains it. A click
      // on the selected row changes no state and reports nothing.
      const int previous = control.selected;
      if (previous == item) return;
      if (previous >= 0) {
        // Going from row 1 to row 3, the handler first gets ItemChanged for 1 with nothing
        // selected, then ItemChanged for 3 with row 3 selected.
        control.selected = -1;
        Notify(top, id, Notification::ItemChanged, previous);
      }
      // Tested again because the handler just called may have shortened the list.
      if (item < control.Count()) control.selected = item;
      Notify(top, id, Notification::ItemChanged, item);
      return;
    }
    default:
      return;
  }
}

void ScriptUi::Dump(const ControlState& control) {
  JsonLine json;
  json.Text("event", "dump").Int("id", control.def.id).Text("kind", DumpKind(control.def.kind));
  switch (control.def.kind) {
    case ControlKind::ListBox:
    case ControlKind::ComboBox: {
      std::vector<int> selected;
      // With multiple selection the marks count and the list may be of any length; otherwise it
      // holds one number or none.
      if (control.IsMultipleSelection()) {
        for (int i = 0; i < control.Count(); ++i)
          if (control.marked[i]) selected.push_back(i);
      } else if (control.selected >= 0) {
        selected.push_back(control.selected);
      }
      json.Raw("items", script::JsonTextArray(control.items))
          .Raw("selected", script::JsonIntArray(selected));
      break;
    }
    case ControlKind::ListView: {
      // The array is joined by hand because its elements are finished JSON objects, which Raw then
      // inserts unquoted.
      std::string columns = "[";
      for (size_t c = 0; c < control.columns.size(); ++c) {
        if (c) columns += ',';
        columns += JsonLine()
                       .Text("text", control.columns[c].text)
                       .Int("width", control.columns[c].width)
                       .str();
      }
      columns += "]";
      // Rows show one cell per column, as the report view draws them.
      std::string rows = "[";
      for (size_t r = 0; r < control.rows.size(); ++r) {
        std::vector<std::string> cells = control.rows[r];
        // Short rows are filled up with empty cells and long ones cut: with two columns, a row
        // holding only "a" is written as "a" and "". This works on a copy, so the control keeps
        // its cells. Without columns the row is written as stored.
        if (!control.columns.empty()) cells.resize(control.columns.size());
        if (r) rows += ',';
        rows += script::JsonTextArray(cells);
      }
      rows += "]";
      std::vector<int> selected;
      if (control.selected >= 0) selected.push_back(control.selected);
      json.Raw("columns", columns)
          .Raw("rows", rows)
          .Raw("selected", script::JsonIntArray(selected));
      break;
    }
    case ControlKind::Edit:
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::GroupBox:
      json.Text("text", control.text);
      break;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      json.Bool("checked", control.checked);
      break;
    case ControlKind::ProgressBar:
      json.Raw("range", script::JsonIntArray({control.low, control.high}))
          .Int("position", control.position);
      break;
    case ControlKind::VerticalLine:
      break;
  }
  Emit(json);
}

// Goes from the general to the particular: faulty lines, replies, actions on the whole dialog,
// then actions on one control. Needs an open dialog, since it works on the last entry of open_.
void ScriptUi::Apply(const ScriptLine& line) {
  if (!line.action) {
    Fail(line.line, line.error);
    return;
  }
  // With a dialog open a reply is only stored; it is used by the next message box or prompt that
  // some later action brings up.
  if (QueueReply(line)) return;
  const Action& action = *line.action;
  // Copied for the same reason as in RunModal: the handlers called below may open dialogs and move
  // the elements of open_.
  const OpenDialog top = open_.back();
  script::ScriptDialog& dialog = *top.dialog;
  const int n = line.line;

  if (action.verb == Verb::Close) {
    if (!dialog.Template().systemMenu) {
      Fail(n, "the dialog \"" + Utf8(dialog.Caption()) + "\" has no close box");
      return;
    }
    // Ends the dialog without calling its handler, with the same result as when the script runs
    // out.
    dialog.End(dialog.Template().closeResult);
    return;
  }
  if (action.verb == Verb::Dump && !action.id) {
    for (const auto& control : dialog.Controls()) Dump(control);
    return;
  }
  if (action.verb == Verb::Wait) {
    // Idle, as a user who leaves the window open; a request to end the run cuts it short.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(*action.index);
    // Sleeps in steps of 20 ms, so a stop request is noticed after about that long even in a wait
    // of minutes. No handler is called meanwhile.
    while (!platform::StopRequested() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return;
  }

  // The id is set here: ReadArguments demands one for the remaining verbs, and a dump without one
  // was dealt with above.
  ControlState* control = Target(n, top, *action.id);
  if (!control) return;
  const ControlId id = control->def.id;
  const std::string kind = AKind(control->def.kind);
  // Comes before the test for disabled controls, which can be dumped but not operated.
  if (action.verb == Verb::Dump) {
    Dump(*control);
    return;
  }
  if (!control->enabled) {
    Fail(n, "control " + Id(id) + " is disabled");
    return;
  }

  switch (action.verb) {
    case Verb::Click:
      Click(n, top, *control);
      return;
    case Verb::Select: {
      const ControlKind k = control->def.kind;
      if (k != ControlKind::ListBox && k != ControlKind::ComboBox && k != ControlKind::ListView) {
        Fail(n,
             "select needs a list box, combo box or list view; control " + Id(id) + " is " + kind);
        return;
      }
      int item = TargetItem(n, *control, action);
      // A negative item means that TargetItem has already reported the failure.
      if (item >= 0) SelectItem(top, *control, item);
      return;
    }
    case Verb::DoubleClick: {
      if (control->def.kind != ControlKind::ListBox) {
        Fail(n, "dblclick needs a list box; control " + Id(id) + " is " + kind);
        return;
      }
      int item = TargetItem(n, *control, action);
      if (item < 0) return;
      // The first click of a double click selects, so the handler hears SelectionChanged before
      // DoubleClick. In a list with multiple selection this toggles the mark of the line.
      SelectItem(top, *control, item);
      if (control->def.notify) Notify(top, id, Notification::DoubleClick);
      return;
    }
    case Verb::SetText:
      if (control->def.kind != ControlKind::Edit) {
        Fail(n, "settext needs an edit box; control " + Id(id) + " is " + kind);
      } else if (control->def.readOnly) {
        Fail(n, "edit box " + Id(id) + " is read-only");
      } else {
        // Stores the text without telling the handler; FocusLost is sent only by a blur line.
        control->text = platform::Utf8ToCp1252(*action.text);
      }
      return;
    case Verb::Blur:
      if (control->def.kind != ControlKind::Edit && control->def.kind != ControlKind::ListBox) {
        Fail(n, "blur needs an edit box or a list box; control " + Id(id) + " is " + kind);
        return;
      }
      dialog.LoseFocus(id);
      Notify(top, id, Notification::FocusLost);
      return;
    default:
      return;
  }
}

void ScriptUi::OpenProgress(std::string_view caption, int steps, WindowHandle owner) {
  (void)owner;
  Emit(JsonLine().Text("event", "progress").Text("caption", caption).Int("steps", steps));
}

// The bar moves and the window closes without anything to report.
void ScriptUi::SetProgress(int) {}
void ScriptUi::CloseProgress() {}

// Gives the oldest waiting reply if the box offers it, otherwise the default button's answer. It
// never waits for input.
Answer ScriptUi::Message(const MessageBoxSpec& box, WindowHandle owner) {
  (void)owner;
  // With a dialog open nothing is read ahead, so the script must put answer no before the click
  // that brings up the box.
  if (open_.empty() && messageReplies_.empty()) ReadWaitingReplies();
  const std::vector<Answer> offered = Offered(box.buttons);
  // Counts from 0 and is held within the buttons: for Yes/No, 1 gives No and so does 5, while 0 or
  // less gives Yes.
  const size_t defaultIndex =
      box.defaultButton > 0 ? std::min<size_t>(box.defaultButton, offered.size() - 1) : 0;
  Answer answer = offered[defaultIndex];
  int misfitLine = 0;
  std::string misfit;
  if (!messageReplies_.empty()) {
    MessageReply reply = messageReplies_.front();
    // The reply is used up even when it does not fit, and so cannot reach a later box.
    messageReplies_.pop_front();
    bool fits = false;
    for (Answer a : offered) fits = fits || a == reply.answer;
    if (fits) {
      answer = reply.answer;
    } else {
      misfitLine = reply.line;
      misfit = "the reply " + std::string(script::AnswerWord(reply.answer)) +
               " does not fit a message box with the buttons " +
               std::string(ButtonsWord(box.buttons));
    }
  }
  Emit(JsonLine()
           .Text("event", "msgbox")
           .Text("caption", box.caption)
           .Text("text", box.text)
           .Text("buttons", ButtonsWord(box.buttons))
           .Text("icon", IconWord(box.icon))
           .Text("answer", script::AnswerWord(answer)));
  // Reported after the msgbox event, so the output shows the box before the error about it. The
  // line named is that of the reply, not of the action that opened the box.
  if (!misfit.empty()) Fail(misfitLine, misfit);
  return answer;
}

std::optional<std::string> ScriptUi::Prompt(std::string_view caption, std::string_view text,
                                            std::string_view defaultText, WindowHandle owner) {
  (void)owner;
  if (open_.empty() && promptReplies_.empty()) ReadWaitingReplies();
  // With no reply waiting, the prompt is answered with its default text, as if accepted unchanged.
  std::optional<std::string> answer{std::string(defaultText)};
  if (!promptReplies_.empty()) {
    // A queued Cancel replaces the default by no value at all.
    answer = promptReplies_.front().text;
    promptReplies_.pop_front();
  }
  JsonLine json;
  json.Text("event", "prompt")
      .Text("caption", caption)
      .Text("text", text)
      .Text("default", defaultText);
  if (answer) {
    json.Text("answer", *answer);
  } else {
    // Null stands for Cancel; an empty answer is written as an empty text.
    json.Null("answer");
  }
  Emit(json);
  return answer;
}

// Nothing is opened; the event names the file by its game path only.
void ScriptUi::OpenTextFile(const std::string& gamePath, const std::string& nativePath) {
  (void)nativePath;
  Emit(JsonLine().Text("event", "open").Text("file", gamePath));
}

void ScriptUi::ShowHelp(const std::string& page, int width, int height, int icon) {
  (void)width;
  (void)height;
  (void)icon;
  Emit(JsonLine().Text("event", "help").Text("page", page));
}

// There are no real windows to list.
std::vector<TopLevelWindow> ScriptUi::TopLevelWindows() { return {}; }

}  // namespace kav::ui
