// A running dialog on the Windows API: the dialog procedure that turns the dialog manager's
// command and notify messages into the handler's events, and the Dialog operations as control
// messages.
#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace kav::ui::win32 {

class WindowsUi;

class DialogWindow final : public Dialog {
 public:
  DialogWindow(WindowsUi& ui, const DialogTemplate& dialog, Handler handler, bool modal);
  ~DialogWindow() override;
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND Window() const { return window_; }
  bool Started() const { return started_; }
  int Result() const { return result_; }
  // An exception a handler threw, carried out of the dialog procedure to the caller.
  std::exception_ptr Error() const { return error_; }

  // Dialog
  Ui& GetUi() override;
  WindowHandle Handle() const override;
  void End(int result) override;
  void SetCaption(std::string_view caption) override;
  std::string Caption() const override;
  std::string Text(ControlId id) const override;
  void SetText(ControlId id, std::string_view text) override;
  bool Checked(ControlId id) const override;
  void SetChecked(ControlId id, bool checked) override;
  void Enable(ControlId id, bool enabled) override;
  void Focus(ControlId id) override;
  void ClearItems(ControlId id) override;
  int AddItem(ControlId id, std::string_view text) override;
  int ItemCount(ControlId id) const override;
  std::string ItemText(ControlId id, int index) const override;
  int Selected(ControlId id) const override;
  void Select(ControlId id, int index) override;
  bool IsSelected(ControlId id, int index) const override;
  void SetSelected(ControlId id, int index, bool selected) override;
  int Caret(ControlId id) const override;
  void SetColumns(ControlId id, const std::vector<Column>& columns) override;
  int ColumnCount(ControlId id) const override;
  void AddRow(ControlId id, const std::vector<std::string>& cells) override;
  std::string CellText(ControlId id, int row, int column) const override;
  void SetRange(ControlId id, int low, int high) override;
  void SetPosition(ControlId id, int position) override;

 private:
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Initialise();
  void OnCommand(ControlId id, int code);
  void OnDpiChanged(int dpi);
  int HeaderTextWidth(ControlId id, const std::string& text) const;
  int ColumnRoomOf(ControlId id) const;
  void Dispatch(const Event& event);
  ControlKind KindOf(ControlId id) const;
  HWND Control(ControlId id) const;
  LRESULT Send(ControlId id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  WindowsUi& ui_;
  const DialogTemplate& template_;
  Handler handler_;
  bool modal_;
  HWND window_ = nullptr;
  bool started_ = false;
  bool ended_ = false;
  int result_ = 0;
  std::exception_ptr error_;
  // Set while the dialog changes its own controls: those changes notify nobody.
  int quiet_ = 0;
  // The control that had the keyboard focus when the dialog was last deactivated.
  HWND focusMemory_ = nullptr;
  // The dots per inch that the column widths and our fonts are made for (96 until the window
  // exists).
  int dpi_ = 96;
  // Fonts of our own, for the controls whose template names a font.
  struct OwnFont {
    ControlId id;
    HFONT font;
  };
  std::vector<OwnFont> fonts_;
};

}  // namespace kav::ui::win32
