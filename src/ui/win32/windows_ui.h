// The Ui on the Windows API: modal dialogs with DialogBoxIndirectParam from in-memory
// templates, the modeless progress window, message boxes, the input prompt, Notepad, the help
// browser window and the enumeration of top-level windows. Texts are ANSI code page bytes.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "ui/ui.h"

namespace kav::ui::win32 {

class DialogWindow;

// MessageBox flags for a box: buttons, icon, default button and modality.
UINT MessageBoxFlags(const MessageBoxSpec& box);

// The input prompt's own small dialog: prompt text, one edit field, OK and Cancel.
DialogTemplate PromptTemplate(std::string_view caption, std::string_view text);
inline constexpr ControlId kPromptTextId = 100;
inline constexpr ControlId kPromptEditId = 101;

// The progress window's template: caption, frame and the bar (id 1075).
DialogTemplate ProgressTemplate();
inline constexpr ControlId kProgressBarId = 1075;

// Initialises the common controls with the class set 0x9FF (the standard set plus the date and
// internet classes), with the older InitCommonControls where the extended one is missing.
bool InitialiseCommonControls();

class WindowsUi final : public Ui {
 public:
  WindowsUi();
  ~WindowsUi() override;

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

  // Called by the dialogs after each event their handler got.
  void EventHandled() { AfterEvent(); }
  // The progress window while it is open (for checks), else null.
  HWND ProgressWindow() const;

 private:
  // The innermost open modal dialog, owner of message boxes and nested dialogs by default.
  HWND TopDialog() const;

  std::vector<DialogWindow*> open_;
  DialogTemplate progressTemplate_;
  std::unique_ptr<DialogWindow> progress_;
};

}  // namespace kav::ui::win32
