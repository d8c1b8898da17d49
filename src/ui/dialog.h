// A running dialog as its handler sees it, and the events the handler receives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog_template.h"

// X11's headers (which toolkit headers pull in) define None as a macro; it would turn
// MessageIcon::None below into a number.
#ifdef None
#undef None
#endif

namespace kav::ui {

enum class Notification {
  Init,              // the dialog and its controls exist; sent once before anything else
  Clicked,           // buttons, check boxes and option buttons: command code 0
  Accelerator,       // the keyboard mnemonic: command code 1
  SelectionChanged,  // list boxes and combo boxes
  DoubleClick,       // list boxes
  FocusGained,       // list boxes and edit boxes
  FocusLost,         // list boxes and edit boxes
  ItemChanged,       // list views: a row's state changed (Event::item is the row)
};

struct Event {
  ControlId id = 0;
  Notification code = Notification::Init;
  int item = -1;  // ItemChanged: the row whose state changed

  // A button counts as pressed on its command code 0 (click) or 1 (keyboard accelerator).
  bool Pressed(ControlId control) const {
    return id == control && (code == Notification::Clicked || code == Notification::Accelerator);
  }
  bool Is(ControlId control, Notification n) const { return id == control && code == n; }
};

struct Column {
  std::string text;
  int width = 0;  // pixels
  Align align = Align::Left;
};

// Opaque handle of a window, used only as an owner.
using WindowHandle = std::uintptr_t;

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Warning, Information, Question };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageBoxSpec {
  std::string text;
  std::string caption;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  int defaultButton = 0;  // 0: the first button, 1: the second
  bool taskModal = false;
  bool foreground = false;
  bool systemModal = false;
};

class Ui;

// Texts are the game's Windows-1252 bytes on this side of the interface.
class Dialog {
 public:
  virtual ~Dialog() = default;

  virtual Ui& GetUi() = 0;
  virtual WindowHandle Handle() const = 0;
  virtual void End(int result) = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual std::string Caption() const = 0;

  // Text of edit boxes, labels, buttons.
  virtual std::string Text(ControlId id) const = 0;
  virtual void SetText(ControlId id, std::string_view text) = 0;

  // Check boxes and option buttons.
  virtual bool Checked(ControlId id) const = 0;
  virtual void SetChecked(ControlId id, bool checked) = 0;

  virtual void Enable(ControlId id, bool enabled) = 0;
  virtual void Focus(ControlId id) = 0;

  // List boxes and combo boxes (items), list views (rows, first column).
  virtual void ClearItems(ControlId id) = 0;
  virtual int AddItem(ControlId id, std::string_view text) = 0;  // index (sorted lists insert)
  virtual int ItemCount(ControlId id) const = 0;
  virtual std::string ItemText(ControlId id, int index) const = 0;
  // Single selection: the selected index, -1 for none. Multiple selection: the caret line.
  virtual int Selected(ControlId id) const = 0;
  // Single selection: selects index (-1 clears). No notification is sent.
  virtual void Select(ControlId id, int index) = 0;
  // Multiple-selection list boxes.
  virtual bool IsSelected(ControlId id, int index) const = 0;
  virtual void SetSelected(ControlId id, int index, bool selected) = 0;
  virtual int Caret(ControlId id) const = 0;

  // List views.
  virtual void SetColumns(ControlId id, const std::vector<Column>& columns) = 0;
  virtual int ColumnCount(ControlId id) const = 0;
  virtual void AddRow(ControlId id, const std::vector<std::string>& cells) = 0;
  virtual std::string CellText(ControlId id, int row, int column) const = 0;

  // Progress bars.
  virtual void SetRange(ControlId id, int low, int high) = 0;
  virtual void SetPosition(ControlId id, int position) = 0;
};

using Handler = std::function<void(Dialog&, const Event&)>;

}  // namespace kav::ui
