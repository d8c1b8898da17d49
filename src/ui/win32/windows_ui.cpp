// The Ui on the Windows API.
#include "ui/win32/windows_ui.h"

#include <commctrl.h>

#include "platform/process.h"
#include "ui/win32/dialog_window.h"
#include "ui/win32/help_window.h"
#include "ui/win32/library_function.h"
#include "ui/win32/template_builder.h"

namespace kav::ui::win32 {

namespace {

constexpr std::string_view kProgressFirstCaption = "Loading And Parsing Data... Please Wait...";

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// The second parameter carries the address of the vector in TopLevelWindows. A window without a
// title is listed with an empty one, a longer title is cut, and TRUE keeps the enumeration going.
BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  // Titles are read with room for 253 characters.
  char title[254];
  const int n = GetWindowTextA(window, title, static_cast<int>(sizeof title));
  reinterpret_cast<std::vector<TopLevelWindow>*>(list)->push_back(
      {reinterpret_cast<WindowHandle>(window), std::string(title, n > 0 ? n : 0)});
  return TRUE;
}

}  // namespace

// Buttons, icon, default button and modality occupy separate bits, so they can be combined with
// OR. A Yes/No question with defaultButton 1 gives 0x4 + 0x20 + 0x100 = 0x124.
UINT MessageBoxFlags(const MessageBoxSpec& box) {
  UINT flags = 0;
  switch (box.buttons) {
    case MessageButtons::Ok:
      flags |= MB_OK;
      break;
    case MessageButtons::OkCancel:
      flags |= MB_OKCANCEL;
      break;
    case MessageButtons::YesNo:
      flags |= MB_YESNO;
      break;
  }
  switch (box.icon) {
    case MessageIcon::None:
      break;
    case MessageIcon::Warning:
      flags |= MB_ICONWARNING;
      break;
    case MessageIcon::Information:
      flags |= MB_ICONINFORMATION;
      break;
    case MessageIcon::Question:
      flags |= MB_ICONQUESTION;
      break;
  }
  // The index counts from zero, so 1 is the second button; any other value leaves the first as the
  // default.
  if (box.defaultButton == 1) flags |= MB_DEFBUTTON2;
  if (box.taskModal) flags |= MB_TASKMODAL;
  if (box.foreground) flags |= MB_SETFOREGROUND;
  if (box.systemModal) flags |= MB_SYSTEMMODAL;
  return flags;
}

// Sizes are dialog units. The Cancel button ends at 183 + 50 = 233, level with the right edge of
// the text and the edit field at 7 + 226, which leaves a margin of 7 on both sides.
DialogTemplate PromptTemplate(std::string_view caption, std::string_view text) {
  return {.caption = std::string(caption),
          .rect = {0, 0, 240, 66},
          .centred = true,
          .controls = {
              {.id = kPromptTextId,
               .kind = ControlKind::Label,
               .text = std::string(text),
               .rect = {7, 6, 226, 18}},
              {.id = kPromptEditId,
               .kind = ControlKind::Edit,
               .rect = {7, 26, 226, 12},
               .tabStop = true,
               .sunken = true},
              {.id = IDOK, .kind = ControlKind::Button, .text = "OK", .rect = {129, 46, 50, 14}},
              {.id = IDCANCEL,
               .kind = ControlKind::Button,
               .text = "Cancel",
               .rect = {183, 46, 50, 14}},
          }};
}

DialogTemplate ProgressTemplate() {
  return {.caption = std::string(kProgressFirstCaption),
          .rect = {0, 0, 181, 18},
          .centred = true,
          .systemMenu = false,
          .controls = {{.id = kProgressBarId,
                        .kind = ControlKind::ProgressBar,
                        .text = "Progress",
                        .rect = {3, 3, 175, 10}}}};
}

bool InitialiseCommonControls() {
  // Kept loaded for the whole run: the control classes live in it.
  HMODULE controls = LoadLibraryA("comctl32.dll");
  if (!controls) return false;
  using Extended = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  // The function is looked up by name, so a library without it does not stop the program from
  // starting. If it is missing or reports failure, the older call below is tried.
  if (auto extended = LibraryFunction<Extended>(controls, "InitCommonControlsEx")) {
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), 0x9FF};
    if (extended(&classes)) return true;
  }
  using Older = void(WINAPI*)();
  if (auto older = LibraryFunction<Older>(controls, "InitCommonControls")) {
    older();
    return true;
  }
  return false;
}

WindowsUi::WindowsUi() : progressTemplate_(ProgressTemplate()) {}

// Defined here and not in the header because the unique_ptr member needs the complete DialogWindow
// type to delete it, and the header only declares that class.
WindowsUi::~WindowsUi() = default;

HWND WindowsUi::TopDialog() const { return open_.empty() ? nullptr : open_.back()->Window(); }

HWND WindowsUi::ProgressWindow() const { return progress_ ? progress_->Window() : nullptr; }

int WindowsUi::RunModal(const DialogTemplate& dialog, const Handler& handler, WindowHandle owner) {
  DialogWindow window(*this, dialog, handler, true);
  const std::vector<WORD> memory =
      BuildDialogTemplate(dialog, DialogStyle(dialog), DialogExStyle(dialog));
  // The owner is worked out before the new dialog goes onto open_; afterwards TopDialog would ask
  // the new dialog, which has no window yet, instead of the one beneath it.
  const HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner) : TopDialog();
  open_.push_back(&window);
  // This call returns only when the dialog has ended, so the local window object and template
  // memory outlive their use.
  DialogBoxIndirectParamA(Instance(), reinterpret_cast<LPCDLGTEMPLATEA>(memory.data()), ownerWindow,
                          &DialogWindow::Procedure, reinterpret_cast<LPARAM>(&window));
  open_.pop_back();
  AfterEvent();
  // A stored exception is rethrown only now, when open_ has been popped and the catcher sees the
  // right innermost dialog.
  if (window.Error()) std::rethrow_exception(window.Error());
  return window.Started() ? window.Result() : dialog.closeResult;
}

void WindowsUi::OpenProgress(std::string_view caption, int steps, WindowHandle owner) {
  // One progress window at a time: a second one replaces the first.
  CloseProgress();
  progress_ = std::make_unique<DialogWindow>(
      *this, progressTemplate_, [](Dialog&, const Event&) {}, false);
  const std::vector<WORD> memory =
      BuildDialogTemplate(progressTemplate_, kProgressStyle, kProgressExStyle);
  const HWND window = CreateDialogIndirectParamA(
      Instance(), reinterpret_cast<LPCDLGTEMPLATEA>(memory.data()), reinterpret_cast<HWND>(owner),
      &DialogWindow::Procedure, reinterpret_cast<LPARAM>(progress_.get()));
  // If the window cannot be created, progress_ goes back to null and later SetProgress calls do
  // nothing; the work being reported carries on without a display.
  if (!window) {
    progress_.reset();
    return;
  }
  progress_->SetCaption(caption);
  progress_->SetRange(kProgressBarId, 0, steps);
  progress_->SetPosition(kProgressBarId, 0);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
}

void WindowsUi::SetProgress(int step) {
  if (progress_) progress_->SetPosition(kProgressBarId, step);
}

void WindowsUi::CloseProgress() { progress_.reset(); }

Answer WindowsUi::Message(const MessageBoxSpec& box, WindowHandle owner) {
  const HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner) : TopDialog();
  // MessageBoxA returns 0 on failure, which matches none of the cases below and leads to the
  // second switch.
  const int pressed =
      MessageBoxA(ownerWindow, box.text.c_str(), box.caption.c_str(), MessageBoxFlags(box));
  AfterEvent();
  switch (pressed) {
    case IDOK:
      return Answer::Ok;
    case IDCANCEL:
      return Answer::Cancel;
    case IDYES:
      return Answer::Yes;
    case IDNO:
      return Answer::No;
    default:
      break;
  }
  // The box could not be shown: the answer that changes nothing.
  switch (box.buttons) {
    case MessageButtons::Ok:
      return Answer::Ok;
    case MessageButtons::OkCancel:
      return Answer::Cancel;
    case MessageButtons::YesNo:
      break;
  }
  return Answer::No;
}

std::optional<std::string> WindowsUi::Prompt(std::string_view caption, std::string_view text,
                                             std::string_view defaultText, WindowHandle owner) {
  const DialogTemplate prompt = PromptTemplate(caption, text);
  // This is filled only when OK is pressed. Cancelling gives no value, whereas OK on an empty
  // field gives an empty string, and callers can tell the two apart.
  std::optional<std::string> answer;
  RunModal(
      prompt,
      [&](Dialog& d, const Event& e) {
        if (e.code == Notification::Init) {
          d.SetText(kPromptEditId, defaultText);
          d.Focus(kPromptEditId);  // the dialog manager selects the whole text
        } else if (e.Pressed(IDOK)) {
          answer = d.Text(kPromptEditId);
          d.End(1);
        } else if (e.Pressed(IDCANCEL)) {
          d.End(0);
        }
      },
      owner);
  return answer;
}

void WindowsUi::OpenTextFile(const std::string& gamePath, const std::string&) {
  // "notepad " + the file name as the tools name it, relative to the working folder.
  platform::StartDetached("notepad", gamePath);
}

void WindowsUi::ShowHelp(const std::string& page, int width, int height, int icon) {
  ShowHelpWindow(page, width, height, icon);
  AfterEvent();
}

std::vector<TopLevelWindow> WindowsUi::TopLevelWindows() {
  std::vector<TopLevelWindow> windows;
  EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace kav::ui::win32
