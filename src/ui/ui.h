// The user interface the tools run on: modal dialogs from templates, the progress window,
// message boxes, the input prompt, the text viewer, the help page and the window finder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"

namespace kav::ui {

struct TopLevelWindow {
  WindowHandle handle = 0;
  std::string title;
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Runs a dialog modally and returns the result it ended with. The handler gets Init first.
  virtual int RunModal(const DialogTemplate& dialog, const Handler& handler,
                       WindowHandle owner = 0) = 0;

  // The one modeless progress window: a captioned window with a progress bar.
  virtual void OpenProgress(std::string_view caption, int steps, WindowHandle owner = 0) = 0;
  virtual void SetProgress(int step) = 0;
  virtual void CloseProgress() = 0;

  virtual Answer Message(const MessageBoxSpec& box, WindowHandle owner = 0) = 0;
  // The input prompt: the text typed, or nothing on Cancel.
  virtual std::optional<std::string> Prompt(std::string_view caption, std::string_view text,
                                            std::string_view defaultText,
                                            WindowHandle owner = 0) = 0;

  // Shows a text file (the path as given, resolved by the caller) without waiting.
  virtual void OpenTextFile(const std::string& gamePath, const std::string& nativePath) = 0;
  // Shows the help page and returns when its window has closed.
  virtual void ShowHelp(const std::string& page, int width, int height, int icon) = 0;
  // Every top-level window of the desktop with its title, in enumeration order.
  virtual std::vector<TopLevelWindow> TopLevelWindows() = 0;

  // Called after every handled event and dialog end, so that pending log lines reach the disk
  // at the end of each user operation.
  void SetAfterEvent(std::function<void()> hook) { afterEvent_ = std::move(hook); }

 protected:
  void AfterEvent() {
    if (afterEvent_) afterEvent_();
  }

 private:
  std::function<void()> afterEvent_;
};

}  // namespace kav::ui
