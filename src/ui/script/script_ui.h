// The headless user interface: dialogs keep their controls in memory and are driven by a script
// of user actions; everything the user would see is written as one JSON object per line.
// The protocol is described in docs/script-protocol.md.
#pragma once

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ui/script/json_line.h"
#include "ui/script/script_dialog.h"
#include "ui/script/script_parser.h"
#include "ui/ui.h"

namespace kav::ui {

class ScriptUi : public Ui {
 public:
  // script: the script's text (UTF-8); out receives the events.
  ScriptUi(std::string_view script, std::ostream& out);

  int RunModal(const DialogTemplate& dialog, const Handler& handler,
               WindowHandle owner = 0) override;
  void OpenProgress(std::string_view caption, int steps, WindowHandle owner = 0) override;
  void SetProgress(int step) override;
  void CloseProgress() override;
  Answer Message(const MessageBoxSpec& box, WindowHandle owner = 0) override;
  std::optional<std::string> Prompt(std::string_view caption, std::string_view text,
                                    std::string_view defaultText, WindowHandle owner = 0) override;
  void OpenTextFile(const std::string& gamePath, const std::string& nativePath) override;
  void ShowHelp(const std::string& page, int width, int height, int icon) override;
  std::vector<TopLevelWindow> TopLevelWindows() override;

  // True once an action could not be applied; the run then ends with exit code 2.
  bool Failed() const { return failed_; }

 private:
  struct OpenDialog {
    script::ScriptDialog* dialog;
    const Handler* handler;
  };
  struct MessageReply {
    int line;
    Answer answer;
  };
  struct PromptReply {
    std::optional<std::string> text;  // Windows-1252; empty on Cancel
  };

  void Emit(const script::JsonLine& line);
  void Fail(int line, std::string_view utf8Message);
  void Notify(const OpenDialog& top, ControlId id, Notification code, int item = -1);

  void Apply(const script::ScriptLine& line);
  // Takes the reply lines waiting at the read position; used when no dialog is open to read
  // them for a message box or prompt.
  void ReadWaitingReplies();
  bool QueueReply(const script::ScriptLine& line);
  // The control an action names, or nothing after reporting why it cannot be used.
  script::ControlState* Target(int line, const OpenDialog& top, ControlId id);
  // The item an action names by number or by text, or -1 after reporting the failure.
  int TargetItem(int line, const script::ControlState& control, const script::Action& action);

  void Click(int line, const OpenDialog& top, script::ControlState& control);
  void SelectItem(const OpenDialog& top, script::ControlState& control, int item);
  void Dump(const script::ControlState& control);

  std::ostream& out_;
  std::vector<script::ScriptLine> lines_;
  size_t next_ = 0;
  std::vector<OpenDialog> open_;
  std::deque<MessageReply> messageReplies_;
  std::deque<PromptReply> promptReplies_;
  WindowHandle nextHandle_ = 0x1000;
  bool failed_ = false;
};

}  // namespace kav::ui
