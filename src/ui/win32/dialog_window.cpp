// A running dialog on the Windows API.
#include "ui/win32/dialog_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/stop_signals.h"
#include "ui/win32/column_widths.h"
#include "ui/win32/dpi.h"
#include "ui/win32/fonts.h"
#include "ui/win32/windows_ui.h"

namespace kav::ui::win32 {

namespace {

// The timer that looks for a request of the system to end the run.
constexpr UINT_PTR kStopTimer = 0x4b53;

// Changes the dialog makes to its own controls notify nobody, as in the other backends.
struct Quiet {
  // A depth rather than a flag, because guarded operations nest: AddItem on a list view holds one
  // Quiet while AddRow takes another, so the depth runs 0, 1, 2, 1, 0 and events resume only when
  // the outermost guard is gone.
  explicit Quiet(int& depth) : depth_(depth) { ++depth_; }
  ~Quiet() { --depth_; }
  int& depth_;
};

// Drop-down lists show every entry up to this many rows; more scroll.
constexpr int kDropDownRows = 15;

// The ANSI window functions need a terminated string, which a string_view does not promise. The
// copy must stay alive for as long as its c_str() is in use.
std::string Bytes(std::string_view text) { return std::string(text); }

int AlignFormat(Align align) {
  switch (align) {
    case Align::Right:
      return LVCFMT_RIGHT;
    case Align::Center:
      return LVCFMT_CENTER;
    case Align::Left:
      break;
  }
  return LVCFMT_LEFT;
}

// The icon is a resource number in the executable. LR_SHARED leaves the loaded images to the
// system, so no code here destroys them.
void SetIcons(HWND window, int icon) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  const auto load = [&](int size) {
    return reinterpret_cast<LPARAM>(LoadImageA(instance, MAKEINTRESOURCEA(icon), IMAGE_ICON,
                                               GetSystemMetrics(size), GetSystemMetrics(size),
                                               LR_SHARED));
  };
  SendMessageA(window, WM_SETICON, ICON_BIG, load(SM_CXICON));
  SendMessageA(window, WM_SETICON, ICON_SMALL, load(SM_CXSMICON));
}

}  // namespace

// The template is kept by reference and must outlive the dialog: Find and closeResult are read
// from it until the end. There is no window yet; Procedure fills in window_ at WM_INITDIALOG.
DialogWindow::DialogWindow(WindowsUi& ui, const DialogTemplate& dialog, Handler handler, bool modal)
    : ui_(ui), template_(dialog), handler_(std::move(handler)), modal_(modal) {}

// Destroys a modeless window that is still open. ended_ is set first, so that messages raised by
// the destruction no longer reach the handler, and the fonts go last because the controls use them
// until their window is gone.
DialogWindow::~DialogWindow() {
  if (!modal_ && window_ && IsWindow(window_)) {
    ended_ = true;
    DestroyWindow(window_);
  }
  for (const OwnFont& f : fonts_) DeleteObject(f.font);
}

// The creating call must pass the DialogWindow as the init parameter; it arrives as lParam of
// WM_INITDIALOG and is kept in the window's DWLP_USER slot. Messages sent before that find a null
// pointer there and get FALSE, the default handling.
INT_PTR CALLBACK DialogWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogWindow* self = nullptr;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<DialogWindow*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  } else {
    self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrA(window, DWLP_USER));
  }
  return self ? self->OnMessage(message, wParam, lParam) : FALSE;
}

// TRUE means handled and FALSE leaves the message to the dialog manager, except for WM_INITDIALOG,
// where the result only decides who sets the focus.
INT_PTR DialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Must come before the Init event: a handler that calls SetColumns there relies on dpi_ and
      // on the controls already having their fonts.
      Initialise();
      // Stays false if WM_INITDIALOG never arrives, which tells a window that failed to open from
      // one whose handler ended it during Init.
      started_ = true;
      // A request of the system to end the run is looked for four times a second.
      SetTimer(window_, kStopTimer, 250, nullptr);
      const HWND before = GetFocus();
      Dispatch({.id = 0, .code = Notification::Init});
      // TRUE lets the dialog manager focus the first tab stop, unless the handler chose one.
      return GetFocus() == before ? TRUE : FALSE;
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Every item change is passed on, not just selections, so moving the selection by one row
      // can raise several events. The item is -1 when the change applies to all rows at once.
      if (header->code == LVN_ITEMCHANGED && quiet_ == 0) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        Dispatch({.id = static_cast<ControlId>(header->idFrom),
                  .code = Notification::ItemChanged,
                  .item = change->iItem});
      }
      return FALSE;
    }
    case WM_ACTIVATE:
      // Remember the focused control on deactivation; give the focus back on activation.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        // Only a control of this dialog is remembered; if the focus is elsewhere, an earlier
        // memory stays in place.
        if (focus && IsChild(window_, focus)) focusMemory_ = focus;
        return FALSE;
      }
      if (focusMemory_) {
        const HWND remembered = focusMemory_;
        // Cleared before use, so one deactivation restores the focus once. The control may have
        // been destroyed meanwhile, hence the IsWindow test; TRUE keeps the dialog manager from
        // setting the focus itself.
        focusMemory_ = nullptr;
        if (IsWindow(remembered)) {
          SetFocus(remembered);
          return TRUE;
        }
      }
      return FALSE;
    case WM_TIMER:
      if (wParam != kStopTimer || !platform::StopRequested()) return FALSE;
      KillTimer(window_, kStopTimer);
      // Unlike WM_CLOSE this does not ask for a system menu, so a dialog without a close box ends
      // too.
      End(template_.closeResult);  // as the close box would
      return TRUE;
    case WM_DPICHANGED:
      // On a screen of another DPI: our fonts and column widths follow; FALSE lets the dialog
      // manager scale the window and its controls.
      OnDpiChanged(HIWORD(wParam));
      return FALSE;
    case WM_CLOSE:
      // The close box (or Alt+F4); a window without a system menu cannot be closed this way.
      if (template_.systemMenu) End(template_.closeResult);
      // TRUE even when nothing was closed: the dialog manager's own handling would turn the
      // message into a press of Cancel.
      return TRUE;
    default:
      return FALSE;
  }
}

void DialogWindow::Initialise() {
  // Read first, because the fonts below are made for this value.
  dpi_ = WindowDpi(window_);
  if (template_.icon != 0) SetIcons(window_, template_.icon);
  for (const ControlSpec& c : template_.controls) {
    if (c.kind == ControlKind::ListView)
      Send(c.id, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
           LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The common controls of version 6 size a drop-down list to its entries, up to this cap.
    if (c.kind == ControlKind::ComboBox) Send(c.id, CB_SETMINVISIBLE, kDropDownRows);
    // Both a face and a size are needed; otherwise, or if the font cannot be made, the control
    // keeps the font it has.
    if (!c.font.face.empty() && c.font.points > 0) {
      if (HFONT font = CreatePointFont(c.font.face, c.font.points, dpi_)) {
        // WM_SETFONT does not hand over ownership, so the font is recorded for OnDpiChanged to
        // replace and the destructor to delete.
        fonts_.push_back({c.id, font});
        Send(c.id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        KeepOwnFontOnDpiChange(Control(c.id));
      }
    }
  }
}

// Remakes our fonts and rescales the list columns from dpi_ to dpi. A column 100 pixels wide at 96
// becomes MulDiv(100, 144, 96) = 150 at 144.
void DialogWindow::OnDpiChanged(int dpi) {
  if (dpi <= 0 || dpi == dpi_) return;
  for (OwnFont& f : fonts_) {
    const ControlSpec* control = template_.Find(f.id);
    HFONT font = control ? CreatePointFont(control->font.face, control->font.points, dpi) : nullptr;
    // Without a new font the old one stays both in the control and in the list.
    if (!font) continue;
    // The control gets the new font before the old one is deleted, so it never draws with a
    // deleted font.
    Send(f.id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    DeleteObject(f.font);
    f.font = font;
  }
  // Column widths as they are now (the user may have dragged them), in the new DPI.
  for (const ControlSpec& c : template_.controls) {
    if (c.kind != ControlKind::ListView) continue;
    for (int i = 0, n = ColumnCount(c.id); i < n; ++i) {
      const int width = static_cast<int>(Send(c.id, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i)));
      Send(c.id, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MulDiv(width, dpi, dpi_));
    }
  }
  // Updated last: the column loop above divides by the old value.
  dpi_ = dpi;
}

// Turns a command code into an event. The codes of the control classes overlap, so the kind in the
// template decides how to read them: 4 is focus gained for a list box but focus lost for a combo
// box. Unknown ids and codes are dropped.
void DialogWindow::OnCommand(ControlId id, int code) {
  const ControlSpec* control = template_.Find(id);
  if (!control) return;
  // Only a placeholder: each path that reaches the dispatch below assigns a real value, and the
  // others return.
  Notification n = Notification::Init;
  switch (control->kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::GroupBox:
      // A button counts as pressed on code 0 (click) or 1 (keyboard accelerator).
      if (code == BN_CLICKED) {
        n = Notification::Clicked;
      } else if (code == 1) {
        n = Notification::Accelerator;
      } else {
        return;
      }
      break;
    case ControlKind::ListBox:
      switch (code) {
        case LBN_SELCHANGE:
          n = Notification::SelectionChanged;
          break;
        case LBN_DBLCLK:
          n = Notification::DoubleClick;
          break;
        case LBN_SETFOCUS:
          n = Notification::FocusGained;
          break;
        case LBN_KILLFOCUS:
          n = Notification::FocusLost;
          break;
        default:
          return;
      }
      break;
    case ControlKind::ComboBox:
      switch (code) {
        case CBN_SELCHANGE:
          n = Notification::SelectionChanged;
          break;
        case CBN_DBLCLK:
          n = Notification::DoubleClick;
          break;
        case CBN_SETFOCUS:
          n = Notification::FocusGained;
          break;
        case CBN_KILLFOCUS:
          n = Notification::FocusLost;
          break;
        default:
          return;
      }
      break;
    // Typing raises no event; a handler learns of new text by reading Text when it needs it.
    case ControlKind::Edit:
      switch (code) {
        case EN_SETFOCUS:
          n = Notification::FocusGained;
          break;
        case EN_KILLFOCUS:
          n = Notification::FocusLost;
          break;
        default:
          return;
      }
      break;
    default:
      return;
  }
  // Only selection changes are silenced here. Clicks and focus events pass even while the dialog
  // is changing its controls.
  if (quiet_ != 0 && n == Notification::SelectionChanged) return;
  Dispatch({.id = id, .code = n});
}

// The single way to the handler. After End or an exception nothing more is delivered, which
// matters because closing a window makes its controls send further messages. It can be re-entered:
// a handler that calls Focus may get the focus events before its own call returns.
void DialogWindow::Dispatch(const Event& event) {
  if (ended_ || error_) return;
  try {
    handler_(*this, event);
  } catch (...) {
    // Exceptions do not cross the dialog manager: end the dialog and rethrow in RunModal.
    error_ = std::current_exception();
    End(template_.closeResult);
  }
  // Runs after a handler that threw or ended the dialog as well. The window may be gone by now, so
  // nothing here touches it.
  ui_.EventHandled();
}

// An unknown id counts as a Label, which the item operations do not handle, so they fall through
// to their defaults of 0, -1 or no action.
ControlKind DialogWindow::KindOf(ControlId id) const {
  const ControlSpec* control = template_.Find(id);
  return control ? control->kind : ControlKind::Label;
}

HWND DialogWindow::Control(ControlId id) const { return GetDlgItem(window_, id); }

// A missing control answers 0. SetColumns relies on this to leave its deletion loop.
LRESULT DialogWindow::Send(ControlId id, UINT message, WPARAM wParam, LPARAM lParam) const {
  HWND control = Control(id);
  return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

Ui& DialogWindow::GetUi() { return ui_; }

WindowHandle DialogWindow::Handle() const { return reinterpret_cast<WindowHandle>(window_); }

// The first call wins; later results are ignored. ended_ is set before the window is touched,
// since closing it sends messages that come back through Dispatch. EndDialog only marks a modal
// dialog for closing, so its handle stays usable until the handler returns, while a modeless
// window is destroyed at once and its handle cleared.
void DialogWindow::End(int result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  if (!window_) return;
  if (modal_) {
    EndDialog(window_, result);
  } else {
    DestroyWindow(window_);
    window_ = nullptr;
  }
}

void DialogWindow::SetCaption(std::string_view caption) {
  SetWindowTextA(window_, Bytes(caption).c_str());
}

std::string DialogWindow::Caption() const {
  // The extra character holds the terminator, and the reported length may exceed the real one, so
  // the string is cut to what was copied. For "Scan" that is a buffer of 5 cut to 4.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window_)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextA(window_, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string DialogWindow::Text(ControlId id) const {
  HWND control = Control(id);
  if (!control) return {};
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void DialogWindow::SetText(ControlId id, std::string_view text) {
  Quiet quiet(quiet_);
  if (HWND control = Control(id)) SetWindowTextA(control, Bytes(text).c_str());
}

bool DialogWindow::Checked(ControlId id) const {
  return IsDlgButtonChecked(window_, id) == BST_CHECKED;
}

void DialogWindow::SetChecked(ControlId id, bool checked) {
  CheckDlgButton(window_, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void DialogWindow::Enable(ControlId id, bool enabled) {
  if (HWND control = Control(id)) EnableWindow(control, enabled ? TRUE : FALSE);
}

// WM_NEXTDLGCTL rather than SetFocus, so that the dialog manager also moves the default button's
// border. TRUE says that wParam is a window handle.
void DialogWindow::Focus(ControlId id) {
  if (HWND control = Control(id))
    SendMessageA(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

// In a list view only the rows go; the columns stay.
void DialogWindow::ClearItems(ControlId id) {
  Quiet quiet(quiet_);
  switch (KindOf(id)) {
    case ControlKind::ListBox:
      Send(id, LB_RESETCONTENT);
      break;
    case ControlKind::ComboBox:
      Send(id, CB_RESETCONTENT);
      break;
    case ControlKind::ListView:
      Send(id, LVM_DELETEALLITEMS);
      break;
    default:
      break;
  }
}

// Returns the index the control reports, which in a sorted list need not be the last, or a
// negative value on failure. In a list view the text becomes the first cell of a new row.
int DialogWindow::AddItem(ControlId id, std::string_view text) {
  Quiet quiet(quiet_);
  const std::string bytes = Bytes(text);
  switch (KindOf(id)) {
    case ControlKind::ListBox:
      return static_cast<int>(Send(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(bytes.c_str())));
    case ControlKind::ComboBox:
      return static_cast<int>(Send(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(bytes.c_str())));
    case ControlKind::ListView:
      AddRow(id, {bytes});
      // AddRow returns nothing but asks for the place after the last row: with three rows present
      // the new one gets index 3 and the count becomes 4.
      return ItemCount(id) - 1;
    default:
      return -1;
  }
}

int DialogWindow::ItemCount(ControlId id) const {
  switch (KindOf(id)) {
    case ControlKind::ListBox:
      return static_cast<int>(Send(id, LB_GETCOUNT));
    case ControlKind::ComboBox:
      return static_cast<int>(Send(id, CB_GETCOUNT));
    case ControlKind::ListView:
      return static_cast<int>(Send(id, LVM_GETITEMCOUNT));
    default:
      return 0;
  }
}

std::string DialogWindow::ItemText(ControlId id, int index) const {
  const ControlKind kind = KindOf(id);
  if (kind == ControlKind::ListView) return CellText(id, index, 0);
  const bool list = kind == ControlKind::ListBox;
  if (!list && kind != ControlKind::ComboBox) return {};
  const LRESULT length = Send(id, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, index);
  // A bad index is answered with a negative length and gives an empty text.
  if (length < 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied =
      Send(id, list ? LB_GETTEXT : CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied < 0 ? 0 : static_cast<std::size_t>(copied));
  return text;
}

// A multiple-selection list box reports its caret row, which need not be selected; IsSelected
// tells whether it is. A list view gives its first selected row, and -1 means none.
int DialogWindow::Selected(ControlId id) const {
  const ControlSpec* control = template_.Find(id);
  if (!control) return -1;
  switch (control->kind) {
    case ControlKind::ListBox:
      return static_cast<int>(
          Send(id, control->multipleSelection ? LB_GETCARETINDEX : LB_GETCURSEL));
    case ControlKind::ComboBox:
      return static_cast<int>(Send(id, CB_GETCURSEL));
    case ControlKind::ListView:
      return static_cast<int>(Send(id, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    default:
      return -1;
  }
}

// Makes index the only selected row; a negative index clears the selection. SetSelected is the
// call that leaves other rows of a multiple selection alone.
void DialogWindow::Select(ControlId id, int index) {
  const ControlSpec* control = template_.Find(id);
  if (!control) return;
  Quiet quiet(quiet_);
  switch (control->kind) {
    case ControlKind::ListBox:
      if (control->multipleSelection) {
        // An index of -1 addresses every row. LB_SETSEL adds to the selection, so the old one must
        // go first: with rows 1 and 4 selected, Select(id, 2) leaves just row 2, and the caret set
        // there makes Selected return 2.
        Send(id, LB_SETSEL, FALSE, -1);
        if (index >= 0) {
          Send(id, LB_SETSEL, TRUE, index);
          Send(id, LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
        }
      } else {
        Send(id, LB_SETCURSEL, static_cast<WPARAM>(index));
      }
      break;
    case ControlKind::ComboBox:
      Send(id, CB_SETCURSEL, static_cast<WPARAM>(index));
      break;
    case ControlKind::ListView: {
      LVITEMA item{};
      item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      item.state = 0;
      // Item -1 takes the selected and focused states from all rows before one row gets them back.
      Send(id, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
      if (index >= 0) {
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        Send(id, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        Send(id, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
      }
      break;
    }
    default:
      break;
  }
}

bool DialogWindow::IsSelected(ControlId id, int index) const {
  const ControlSpec* control = template_.Find(id);
  if (!control || index < 0) return false;
  switch (control->kind) {
    case ControlKind::ListBox:
      // Compared with > 0 because a bad index gives -1, which would otherwise count as selected.
      if (control->multipleSelection) return Send(id, LB_GETSEL, static_cast<WPARAM>(index)) > 0;
      return Send(id, LB_GETCURSEL) == index;
    case ControlKind::ComboBox:
      return Send(id, CB_GETCURSEL) == index;
    case ControlKind::ListView:
      return (Send(id, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) &
              LVIS_SELECTED) != 0;
    default:
      return false;
  }
}

// Changes one row. In a single-selection list box, selecting replaces the current row, and
// deselecting acts only if that row is the current one. A combo box ignores deselection.
void DialogWindow::SetSelected(ControlId id, int index, bool selected) {
  const ControlSpec* control = template_.Find(id);
  if (!control || index < 0) return;
  Quiet quiet(quiet_);
  switch (control->kind) {
    case ControlKind::ListBox:
      if (control->multipleSelection) {
        // LB_SETSEL takes the row in lParam, whereas LB_SETCURSEL takes it in wParam.
        Send(id, LB_SETSEL, selected ? TRUE : FALSE, index);
      } else if (selected) {
        Send(id, LB_SETCURSEL, static_cast<WPARAM>(index));
      } else if (Send(id, LB_GETCURSEL) == index) {
        Send(id, LB_SETCURSEL, static_cast<WPARAM>(-1));
      }
      break;
    case ControlKind::ComboBox:
      if (selected) Send(id, CB_SETCURSEL, static_cast<WPARAM>(index));
      break;
    case ControlKind::ListView: {
      LVITEMA item{};
      // Only the selected state is in the mask, so the focused row stays where it is.
      item.stateMask = LVIS_SELECTED;
      item.state = selected ? LVIS_SELECTED : 0;
      Send(id, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
      break;
    }
    default:
      break;
  }
}

// The row the keyboard acts on, selected or not. A combo box has no separate caret here and gives
// its selection.
int DialogWindow::Caret(ControlId id) const {
  switch (KindOf(id)) {
    case ControlKind::ListBox:
      return static_cast<int>(Send(id, LB_GETCARETINDEX));
    case ControlKind::ComboBox:
      return static_cast<int>(Send(id, CB_GETCURSEL));
    case ControlKind::ListView:
      return static_cast<int>(Send(id, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    default:
      return -1;
  }
}

// Pixels needed to show a header text whole. A text of 40 pixels with a margin of 6 needs 40 + 12
// + 2 = 54 at 96 dots per inch and 55 at 144, where the divider allowance scales to 3. An empty
// text needs nothing, so it never widens its column.
int DialogWindow::HeaderTextWidth(ControlId id, const std::string& text) const {
  if (text.empty()) return 0;
  const int textWidth =
      static_cast<int>(Send(id, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
  // The header keeps a margin on both sides of its text, and a pixel or two for its divider.
  HWND header = reinterpret_cast<HWND>(Send(id, LVM_GETHEADER));
  int margin = header ? static_cast<int>(SendMessageA(header, HDM_GETBITMAPMARGIN, 0, 0)) : 0;
  // Stands in when there is no header or it reports no margin: with an edge of 2 pixels the margin
  // becomes 6.
  if (margin <= 0) margin = 3 * GetSystemMetrics(SM_CXEDGE);
  return textWidth + 2 * margin + ScaleToDpi(2, dpi_);
}

// The width the columns may share, or 0, which FitColumnWidths takes as no limit. A scroll bar
// already showing is outside the client area, so its width is taken off only while it is absent:
// 300 pixels with a bar of 17 leave 283.
int DialogWindow::ColumnRoomOf(ControlId id) const {
  HWND list = Control(id);
  RECT client;
  if (!list || !GetClientRect(list, &client)) return 0;
  int room = client.right - client.left;
  // Rows filled later may bring a vertical scroll bar, which the columns should not run under.
  if ((GetWindowLongA(list, GWL_STYLE) & LVS_NOSCROLL) == 0 &&
      (GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) == 0)
    room -= GetSystemMetrics(SM_CXVSCROLL);
  return std::max(room, 0);
}

// Replaces all columns. Widths are scaled and fitted together before the first insertion, because
// widening one column for its header may take room from another.
void DialogWindow::SetColumns(ControlId id, const std::vector<Column>& columns) {
  Quiet quiet(quiet_);
  // Deletes the first column until the control reports that there is none left.
  while (Send(id, LVM_DELETECOLUMN, 0) != 0) {
  }
  // The windows give widths in pixels at 96 dots per inch.
  std::vector<ColumnRoom> rooms;
  for (const Column& c : columns)
    rooms.push_back({ScaleToDpi(c.width, dpi_), HeaderTextWidth(id, c.text)});
  // For wanted widths 100 and 200, headers needing 120 and 50, and a room of 300, the first column
  // grows to 120 and the 20 pixels too many come off the second, giving 120 and 180.
  const std::vector<int> widths = FitColumnWidths(rooms, ColumnRoomOf(id));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The structure wants a writable pointer, so the text is copied; the copy lives until the send
    // has returned.
    std::string text = columns[i].text;
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = AlignFormat(columns[i].align);
    column.cx = widths[i];
    column.pszText = text.data();
    column.iSubItem = static_cast<int>(i);
    Send(id, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
}

int DialogWindow::ColumnCount(ControlId id) const {
  HWND header = reinterpret_cast<HWND>(Send(id, LVM_GETHEADER));
  return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// Appends a row: the first cell comes with the insertion and the rest are set as subitems. An
// empty list of cells still adds a row, with an empty first cell.
void DialogWindow::AddRow(ControlId id, const std::vector<std::string>& cells) {
  Quiet quiet(quiet_);
  std::string first = cells.empty() ? std::string() : cells[0];
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = static_cast<int>(Send(id, LVM_GETITEMCOUNT));
  item.pszText = first.data();
  const LRESULT row = Send(id, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  if (row < 0) return;
  // Uses the row the control returned rather than the one asked for, since the control decides
  // where the item lands.
  for (std::size_t i = 1; i < cells.size(); ++i) {
    std::string text = cells[i];
    LVITEMA sub{};
    sub.iSubItem = static_cast<int>(i);
    sub.pszText = text.data();
    Send(id, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
  }
}

// The control cuts a long text without saying so, so a result that fills the buffer is read again
// into one four times as large: 256, 1024 and so on. A text of 255 characters already takes the
// second pass, as 255 + 1 is not below 256. At 1048576 the result is taken as it is, which bounds
// the loop.
std::string DialogWindow::CellText(ControlId id, int row, int column) const {
  for (std::size_t size = 256;; size *= 4) {
    std::string text(size, '\0');
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(size);
    const LRESULT n =
        Send(id, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) + 1 < size || size >= (1u << 20)) {
      text.resize(static_cast<std::size_t>(n));
      return text;
    }
  }
}

void DialogWindow::SetRange(ControlId id, int low, int high) {
  Send(id, PBM_SETRANGE32, static_cast<WPARAM>(low), high);
}

void DialogWindow::SetPosition(ControlId id, int position) {
  Send(id, PBM_SETPOS, static_cast<WPARAM>(position));
  // No message loop runs while the loaders work: paint the bar now.
  if (HWND control = Control(id)) UpdateWindow(control);
}

}  // namespace kav::ui::win32
