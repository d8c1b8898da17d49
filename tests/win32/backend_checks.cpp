// Checks of the Windows API backend from inside Windows (run under Wine by ./kav test): the
// windows and controls built from templates, the notifications as the handlers see them, the
// focus memory, the progress window, message boxes, the input prompt and the window list.
// Prints one line per failed check and ends with "N passed, N failed".
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/win32/column_widths.h"
#include "ui/win32/dpi.h"
#include "ui/win32/fonts.h"
#include "ui/win32/help_window.h"
#include "ui/win32/template_builder.h"
#include "ui/win32/windows_ui.h"
#include "win32/checks.h"

namespace {

using namespace kav::ui;
using namespace kav::ui::win32;
using kav::win32checks::Check;
using kav::win32checks::CheckEqual;

std::string ClassOf(HWND w) {
  // The zeroed buffer yields an empty name if the call fails, as for a null window, so a missing
  // control fails its class check instead of reading stray bytes.
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)); }
DWORD ExStyleOf(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)); }
// True only if all the bits are set: Has(style, A | B) is false when just A is there. To show that
// none of several bits is set, compare the masked value with 0 instead.
bool Has(DWORD value, DWORD bits) { return (value & bits) == bits; }

// Runs an action from inside the next modal loop (a dialog, message box or prompt), after the
// window has been created and shown.
std::function<void()> pendingAction;
// A thread timer's callback, dispatched by whichever message loop is running at that moment. The
// timer would repeat, so it is killed first. The action leaves the slot before it is called, which
// lets an action call Later itself without having its successor wiped.
void CALLBACK RunPending(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  auto action = std::move(pendingAction);
  pendingAction = nullptr;
  if (action) action();
}
// Call this before the blocking call it is meant for, or from inside that call's handler. There is
// one slot: a second call before the timer fires replaces the first action, and the timer left
// over then finds the slot empty and does nothing.
void Later(std::function<void()> action) {
  pendingAction = std::move(action);
  SetTimer(nullptr, 0, 50, &RunPending);
}

// Searches top-level windows of any class for the whole caption and gives null if there is none.
// Captions used with it must therefore be unlike those of other windows open at the time.
HWND FindByCaption(const char* caption) { return FindWindowA(nullptr, caption); }

constexpr ControlId kGo = 2000;  // a hidden button: its click starts the interactive checks

// The dialog that CheckControls opens; its checks name these ids directly. startsGroup on 1002 and
// 1009 splits the four option buttons into the groups 1002-1003 and 1009-1010. The closeResult of
// 7 is what RunModal has to return at the end.
const DialogTemplate kAllKinds{
    .caption = "Backend Checks",
    .rect = {10, 10, 300, 200},
    .minimizeBox = true,
    .icon = 103,
    .closeResult = 7,
    .controls = {
        {.id = 1001, .kind = ControlKind::GroupBox, .text = "Group", .rect = {2, 2, 80, 56}},
        {.id = 1002,
         .kind = ControlKind::OptionButton,
         .text = "&One",
         .rect = {7, 14, 60, 10},
         .startsGroup = true},
        {.id = 1003, .kind = ControlKind::OptionButton, .text = "&Two", .rect = {7, 24, 60, 10}},
        {.id = 1009,
         .kind = ControlKind::OptionButton,
         .text = "&Three",
         .rect = {7, 34, 60, 10},
         .startsGroup = true},
        {.id = 1010, .kind = ControlKind::OptionButton, .text = "&Four", .rect = {7, 44, 60, 10}},
        {.id = 1040, .kind = ControlKind::CheckBox, .text = "S&how", .rect = {90, 3, 58, 10}},
        {.id = 1015, .kind = ControlKind::Label, .text = "Ratings", .rect = {90, 15, 31, 10}},
        {.id = 1062, .kind = ControlKind::VerticalLine, .rect = {125, 15, 1, 36}},
        {.id = 1027, .kind = ControlKind::Button, .text = "Ex&port", .rect = {130, 15, 57, 17}},
        {.id = 1090,
         .kind = ControlKind::Edit,
         .rect = {190, 15, 20, 11},
         .tabStop = true,
         .digitsOnly = true,
         .horizontalScroll = true,
         .sunken = true},
        {.id = 1041, .kind = ControlKind::Edit, .rect = {215, 15, 60, 12}, .readOnly = true},
        {.id = 1104,
         .kind = ControlKind::Edit,
         .text = "Title Defenses",
         .rect = {2, 60, 120, 60},
         .multiLine = true,
         .wantReturn = true,
         .verticalScroll = true,
         .sunken = true,
         .font = {"Courier New", 9}},
        {.id = 1093,
         .kind = ControlKind::ListBox,
         .rect = {125, 60, 80, 60},
         .sorted = true,
         .verticalScroll = true,
         .sunken = true},
        {.id = 1069,
         .kind = ControlKind::ListBox,
         .rect = {210, 60, 80, 60},
         .multipleSelection = true,
         .verticalScroll = true,
         .sunken = true},
        {.id = 1073, .kind = ControlKind::ComboBox, .rect = {2, 125, 100, 40}},
        {.id = 1014,
         .kind = ControlKind::ListView,
         .text = "Ratings",
         .rect = {105, 125, 190, 60},
         .headersClickable = false},
        {.id = kGo, .kind = ControlKind::Button, .text = "go", .rect = {0, 190, 1, 1}},
    }};

// The events a handler has received so far, oldest first. Nothing is ever removed, so a check that
// something has not happened must come before the step that causes it.
struct Seen {
  std::vector<Event> events;
  // An item of -2 matches any item, which leaves -1 and the row numbers available as values to
  // look for.
  bool Saw(ControlId id, Notification n, int item = -2) const {
    for (const Event& e : events)
      if (e.id == id && e.code == n && (item == -2 || e.item == item)) return true;
    return false;
  }
};

// Checks the template in memory, without creating a window. A dialog template begins with two
// DWORDs, the style and the extended style, followed by the number of controls as a WORD. In an
// array of WORDs these sit at indexes 0, 2 and 4.
void CheckTemplateBytes() {
  const DialogTemplate progress = ProgressTemplate();
  const std::vector<WORD> bytes = BuildDialogTemplate(progress, kProgressStyle, kProgressExStyle);
  // Joins two WORDs, low half first: 0x08D5 followed by 0x90C0 gives 0x90C008D5.
  const auto dword = [&](std::size_t at) {
    return static_cast<DWORD>(bytes[at]) | (static_cast<DWORD>(bytes[at + 1]) << 16);
  };
  CheckEqual(dword(0), 0x90C008D5u, "progress window style");
  CheckEqual(dword(2), 0x10100u, "progress window extended style");
  CheckEqual(ControlClassFor(progress.controls[0]).style, 0x50800000u, "progress bar style");
  CheckEqual(bytes[4], 1, "progress window has one control");
  CheckEqual(DialogExStyle(kAllKinds), WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE,
             "dialogs are control parents with a window edge");
  const DWORD style = DialogStyle(kAllKinds);
  Check(Has(style, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME),
        "dialog frame: caption, system menu, minimise box, modal frame");
  DialogTemplate noMenu = kAllKinds;
  noMenu.systemMenu = false;
  noMenu.minimizeBox = false;
  // Comparing with 0 demands that both bits are gone; a negated Has would already pass with one of
  // them missing.
  Check((DialogStyle(noMenu) & (WS_SYSMENU | WS_MINIMIZEBOX)) == 0,
        "a window without a system menu has no close box");
}

void CheckFlags() {
  CheckEqual(
      MessageBoxFlags({.buttons = MessageButtons::Ok, .taskModal = true, .foreground = true}),
      MB_OK | MB_TASKMODAL | MB_SETFOREGROUND, "refusal box: OK, task-modal, foreground");
  // defaultButton counts from 0, so 1 means the second button, here No, and has to become
  // MB_DEFBUTTON2.
  CheckEqual(MessageBoxFlags({.buttons = MessageButtons::YesNo,
                              .icon = MessageIcon::Question,
                              .defaultButton = 1,
                              .systemModal = true}),
             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SYSTEMMODAL,
             "exit question: Yes/No, question, No default, system-modal");
  CheckEqual(MessageBoxFlags({.buttons = MessageButtons::YesNo, .icon = MessageIcon::Warning}),
             MB_YESNO | MB_ICONWARNING, "brand deletion: Yes/No with the warning icon");
  // No buttons are named here, so this also checks that a message has a lone OK button by default.
  CheckEqual(MessageBoxFlags({.icon = MessageIcon::Information}), MB_OK | MB_ICONINFORMATION,
             "brand reset: OK with the information icon");
  // A point is 1/72 inch: 9 * 96 / 72 = 12. The minus sign tells Windows that the height is that
  // of the characters, not of the whole line cell.
  CheckEqual(FontHeight(9, 96), -12, "9 points at 96 dpi");
  CheckEqual(FontHeight(9, 120), -15, "9 points at 120 dpi");
  // 9 * 100 / 72 is 12.5. Rounding, as MulDiv does, would give -13, so the calculation has to cut
  // off the fraction.
  CheckEqual(FontHeight(9, 100), -12, "9 points at 100 dpi truncates toward zero");
}

// The drop-down list opened with 3, 15 and 20 entries: every entry shows up to 15; beyond that
// 15 show and the list scrolls.
void CheckDropDown(Dialog& d, HWND combo) {
  struct Case {
    int entries, rows;
    bool scrolls;
  };
  for (const Case c : {Case{3, 3, false}, Case{15, 15, false}, Case{20, 15, true}}) {
    // Without this the entries of the case before, or the one added during Init, would be counted
    // as well.
    d.ClearItems(1073);
    for (int i = 0; i < c.entries; ++i) d.AddItem(1073, "Class " + std::to_string(i + 1));
    // The list is a window of its own and is measured while it is open; it is closed again before
    // the checks report.
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    RECT client{};
    // If the combo box gives no information, client stays zero, the row count becomes 0 and the
    // check fails.
    if (GetComboBoxInfo(combo, &info)) GetClientRect(info.hwndList, &client);
    const auto itemHeight = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    const bool scrolls = (StyleOf(info.hwndList) & WS_VSCROLL) != 0;
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    const std::string what = std::to_string(c.entries) + " entries";
    // A client area starts at 0, so its bottom is its height. With entries 16 pixels high, a list
    // 240 pixels high shows 15 rows. An entry height of 0 counts as no rows rather than dividing
    // by zero.
    CheckEqual(itemHeight > 0 ? client.bottom / itemHeight : 0, c.rows,
               "drop-down list rows shown with " + what);
    Check(scrolls == c.scrolls, "drop-down list scroll bar with " + what);
  }
}

// The window moved to a screen of one and a half times the DPI, and back: the column widths and
// the Courier New font follow.
void CheckDpiChange(HWND dlg, HWND list, HWND text) {
  // Everything is measured against the DPI found here, so the check holds at whatever DPI the
  // screen was set to.
  const int dpi = WindowDpi(dlg);
  const auto width = [&] { return static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0)); };
  const auto fontHeight = [&] {
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
  };
  const int before = width();
  // Only the message is sent; the window does not really change screens. It carries the new DPI
  // for both axes and a suggested frame, which is the present one, so that the handler has a valid
  // rectangle to read.
  const auto moveTo = [&](int to) {
    RECT frame;
    GetWindowRect(dlg, &frame);
    SendMessageA(dlg, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&frame));
  };
  // From 96 DPI this goes to 144: a column of 100 pixels becomes 150, and the 9-point font goes
  // from -12 to -18.
  moveTo(dpi * 3 / 2);
  CheckEqual(width(), MulDiv(before, dpi * 3 / 2, dpi), "column widths follow a DPI change");
  CheckEqual(fontHeight(), FontHeight(9, dpi * 3 / 2), "own font follows a DPI change");
  moveTo(dpi);
  // The width must be exactly the first one again, so rounding on the way up must not leave a
  // pixel behind on the way down.
  CheckEqual(width(), before, "column widths back at the first DPI");
  CheckEqual(fontHeight(), FontHeight(9, dpi), "own font back at the first DPI");
}

// Each column is a pair: its wished width and the width its header needs. FitColumnWidths gets
// these and the room in the list, and returns the final widths in the same order, so the rules can
// be checked without a list view.
void CheckColumnWidths() {
  struct Case {
    const char* what;
    std::vector<ColumnRoom> columns;
    int room;
    std::vector<int> widths;
  };
  // In the third case the widths add up to 205, just the room. The second column needs 42 instead
  // of 35, and those 7 come off the first, which has 60 to spare: 140 becomes 133. In the fifth,
  // 300 gives up 7 as well, but the total stays at 335 and is not squeezed into 200.
  const Case cases[] = {
      {"columns that fit keep their widths", {{30, 20}, {100, 40}}, 200, {30, 100}},
      {"a column widens to its header", {{35, 42}, {30, 20}}, 0, {42, 30}},
      {"the widening is taken from the column with most room",
       {{140, 80}, {35, 42}, {30, 20}},
       205,
       {133, 42, 30}},
      {"headers stay whole where no column has room", {{35, 42}, {30, 40}}, 70, {42, 40}},
      {"columns wider than the list do not grow wider", {{300, 50}, {35, 42}}, 200, {293, 42}},
      {"a hidden column stays hidden", {{0, 30}, {50, 20}}, 100, {0, 50}},
  };
  for (const Case& c : cases)
    Check(FitColumnWidths(c.columns, c.room) == c.widths, std::string("columns: ") + c.what);
}

// Works in two stages inside one handler. Init checks the controls as built, fills them and posts
// a click on kGo; that click runs the interactive checks and finally posts WM_CLOSE, which ends
// the modal loop. Smaller dialogs for results, close requests and exceptions follow after it.
void CheckControls(WindowsUi& ui) {
  Seen seen;
  bool initSeen = false;
  // Stays 99 if the nested dialog never runs, so that the check for 0 further down fails.
  int resultOfNested = 99;
  const int result = ui.RunModal(kAllKinds, [&](Dialog& d, const Event& e) {
    // Recorded before anything else, because SendMessage calls below enter this handler again
    // while the outer call is still at work, and the check after each of them looks for its event
    // here.
    seen.events.push_back(e);
    HWND dlg = reinterpret_cast<HWND>(d.Handle());
    // Gives null for a control that was not created; its class then reads as empty and its style
    // as 0, so the checks on it fail.
    const auto item = [&](ControlId id) { return GetDlgItem(dlg, id); };
    if (e.code == Notification::Init) {
      initSeen = true;
      // Masked to the two bits in question, since Windows may set further extended bits on a live
      // window.
      CheckEqual(ExStyleOf(dlg) & 0x10100, 0x10100u, "live dialog extended style");
      Check(SendMessageA(dlg, WM_GETICON, ICON_BIG, 0) != 0, "dialog icon 103 is set");
      Check(ClassOf(item(1001)) == "Button" && Has(StyleOf(item(1001)), BS_GROUPBOX), "group box");
      Check(Has(StyleOf(item(1002)), WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON),
            "first option button starts a group and is a tab stop");
      Check(!(StyleOf(item(1003)) & WS_GROUP) && Has(StyleOf(item(1003)), BS_AUTORADIOBUTTON),
            "second option button is in the same group");
      Check(Has(StyleOf(item(1040)), BS_AUTOCHECKBOX), "check box");
      Check(ClassOf(item(1015)) == "Static", "label");
      // The kinds of static control are numbers within a field of the style, not single bits, so
      // the field is cut out and compared whole.
      CheckEqual(StyleOf(item(1062)) & SS_TYPEMASK, SS_ETCHEDVERT, "vertical line");
      Check(Has(StyleOf(item(1090)), ES_NUMBER | WS_TABSTOP) &&
                Has(ExStyleOf(item(1090)), WS_EX_CLIENTEDGE),
            "digits-only edit box, tab stop, sunken");
      Check(Has(StyleOf(item(1041)), ES_READONLY) && !(StyleOf(item(1041)) & WS_TABSTOP),
            "read-only edit box without a tab stop");
      Check(Has(StyleOf(item(1104)),
                ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL),
            "multi-line edit box");
      Check(Has(StyleOf(item(1093)), LBS_SORT | LBS_NOTIFY), "sorted list box");
      Check(Has(StyleOf(item(1069)), LBS_MULTIPLESEL | LBS_NOTIFY), "multiple-selection list");
      // The combo box kinds are the values 1 to 3 in the two lowest bits. The drop-down list is 3,
      // so both bits have to be compared.
      CheckEqual(StyleOf(item(1073)) & 3, CBS_DROPDOWNLIST, "drop-down list combo box");
      Check(ClassOf(item(1014)) == "SysListView32" &&
                Has(StyleOf(item(1014)),
                    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER),
            "report list view, single selection, selection always shown, fixed headers");
      // These styles belong to the list view itself and are not part of the window's extended
      // style, hence the message.
      const auto lvEx = SendMessageA(item(1014), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
      Check(Has(static_cast<DWORD>(lvEx), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
            "list view with full-row selection and grid lines");
      // The 9-point font of the multi-line box.
      LOGFONTA font{};
      // The font still belongs to the control: GetObjectA copies its description, and the handle
      // must not be deleted here.
      GetObjectA(reinterpret_cast<HFONT>(SendMessageA(item(1104), WM_GETFONT, 0, 0)), sizeof font,
                 &font);
      HDC screen = GetDC(nullptr);
      // Read from the screen itself, as a yardstick that does not depend on WindowDpi, which is
      // checked against it below.
      const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
      ReleaseDC(nullptr, screen);
      Check(std::string(font.lfFaceName) == "Courier New", "Courier New on the text box");
      CheckEqual(font.lfHeight, FontHeight(9, dpi), "font height from the screen's dpi");
      CheckEqual(WindowDpi(dlg), dpi, "the window's DPI is the screen's");
      CheckEqual(font.lfWeight, FW_NORMAL, "normal weight");

      // Dialog operations.
      d.SetText(1090, "5");
      Check(d.Text(1090) == "5", "edit text round trip");
      // Added in the wrong order on purpose: only a sorting list puts Adam at 0 and leaves Zed at
      // 1.
      d.AddItem(1093, "Zed");
      d.AddItem(1093, "Adam");
      Check(d.ItemText(1093, 0) == "Adam" && d.ItemCount(1093) == 2, "sorted list inserts");
      d.Select(1093, 1);
      CheckEqual(d.Selected(1093), 1, "list box selection");
      for (const char* name : {"A", "B", "C"}) d.AddItem(1069, name);
      d.SetSelected(1069, 2, true);
      d.SetSelected(1069, 0, true);
      Check(d.IsSelected(1069, 0) && !d.IsSelected(1069, 1) && d.IsSelected(1069, 2),
            "multiple selection");
      d.AddItem(1073, "Heavy");
      d.Select(1073, 0);
      Check(d.Selected(1073) == 0 && d.ItemText(1073, 0) == "Heavy", "combo box");
      d.SetColumns(1014, {{"#", 30}, {"Name", 100, Align::Left}, {"Points", 40, Align::Right}});
      // The second call must replace the columns of the first: 2 are expected, not 3 or 5.
      d.SetColumns(1014, {{"#", 30}, {"Name", 100}});
      CheckEqual(d.ColumnCount(1014), 2, "columns replaced");
      CheckEqual(SendMessageA(item(1014), LVM_GETCOLUMNWIDTH, 1, 0),
                 ScaleToDpi(100, WindowDpi(dlg)), "column width scaled by the window's DPI");
      d.AddRow(1014, {"1", "Ace Alpha"});
      // Far longer than a name, to show that reading a cell does not cut its text at some smaller
      // buffer size.
      d.AddRow(1014, {"2", std::string(300, 'x')});
      Check(d.CellText(1014, 0, 1) == "Ace Alpha" && d.ItemCount(1014) == 2, "list view rows");
      CheckEqual(d.CellText(1014, 1, 1).size(), 300u, "long cell text read whole");
      // Row 1 is chosen by code here. The second stage relies on this twice: no ItemChanged may
      // have come from it, and row 0 must still be unselected.
      d.Select(1014, 1);
      CheckEqual(d.Selected(1014), 1, "list view selection");
      // One button in each of the two groups is checked, so a click in the first group can later
      // show that the second keeps its own.
      d.SetChecked(1002, true);
      d.SetChecked(1009, true);
      // The interactive checks run once the dialog is shown.
      PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(kGo, BN_CLICKED), 0);
      return;
    }
    if (e.Pressed(kGo)) {
      // Has to stay ahead of the LVM_SETITEMSTATE below, which does cause an ItemChanged for this
      // list.
      Check(!seen.Saw(1014, Notification::ItemChanged), "selecting by code notifies nobody");
      // A click on an option button unchecks the others of its group only.
      SendMessageA(item(1003), BM_CLICK, 0, 0);
      // 1002 shares a group with 1003 and goes off; 1009 starts the next group and stays on.
      Check(d.Checked(1003) && !d.Checked(1002) && d.Checked(1009),
            "option groups follow the group starts");
      Check(seen.Saw(1003, Notification::Clicked), "a click is reported as code 0");
      // WM_COMMAND carries the control's id in the low word and the notification code in the high
      // word, here 1.
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(1027, 1), 0);
      Check(seen.Saw(1027, Notification::Accelerator), "code 1 is reported as the accelerator");
      // The number of events before the message; an unreported code must leave it unchanged.
      const std::size_t presses = seen.events.size();
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(1027, BN_SETFOCUS), 0);
      CheckEqual(seen.events.size(), presses, "other button codes are not reported");
      // List and combo boxes do not send these codes when code changes their selection, so the
      // messages a user's action would cause are sent by hand, with the control's handle as the
      // real ones have.
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(1093, LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(item(1093)));
      Check(seen.Saw(1093, Notification::DoubleClick), "list box double click");
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(1093, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(item(1093)));
      Check(seen.Saw(1093, Notification::SelectionChanged), "list box selection change");
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(1073, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(item(1073)));
      Check(seen.Saw(1073, Notification::SelectionChanged), "combo box selection change");
      CheckDropDown(d, item(1073));
      CheckDpiChange(dlg, item(1014), item(1104));
      // A row clicked by the user: the list view reports the row.
      LVITEMA state{};
      state.stateMask = LVIS_SELECTED;
      state.state = LVIS_SELECTED;
      // Goes straight to the control, past the silent Select of the dialog. Row 0 was not
      // selected, so its state really changes and the list view sends its notification.
      SendMessageA(item(1014), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      Check(seen.Saw(1014, Notification::ItemChanged, 0), "list view item change names the row");
      // Focus: the edit box reports losing it, and the dialog gives it back on activation.
      d.Focus(1090);
      d.Focus(1093);
      Check(seen.Saw(1090, Notification::FocusLost), "edit box losing the focus");
      Check(seen.Saw(1093, Notification::FocusGained), "list box gaining the focus");
      d.Focus(1090);
      SendMessageA(dlg, WM_ACTIVATE, WA_INACTIVE, 0);
      // Moves the focus away while the dialog counts as inactive, so that it can only be back on
      // the edit box if the dialog remembered it at deactivation and restored it.
      SetFocus(item(1027));
      SendMessageA(dlg, WM_ACTIVATE, WA_ACTIVE, 0);
      Check(GetFocus() == item(1090), "focus given back on activation");

      // The window list holds this dialog by its caption, titles cut at 253 characters.
      d.SetCaption(std::string(300, 'K'));
      bool found = false;
      // found stays false if the dialog is not in the list at all, so one check covers both its
      // presence and the cut from 300 to 253 characters.
      for (const TopLevelWindow& w : d.GetUi().TopLevelWindows())
        if (w.handle == d.Handle()) found = w.title == std::string(253, 'K');
      Check(found, "window titles read with at most 253 characters");
      d.SetCaption("Backend Checks");

      // A nested dialog is owned by this one, which is disabled meanwhile.
      const DialogTemplate nested{.caption = "Nested", .rect = {0, 0, 100, 40}, .centred = true};
      resultOfNested = d.GetUi().RunModal(nested, [&](Dialog& inner, const Event& ie) {
        if (ie.code != Notification::Init) return;
        HWND w = reinterpret_cast<HWND>(inner.Handle());
        Check(GetWindow(w, GW_OWNER) == dlg, "nested dialog owned by the open one");
        // RunModal blocks until the nested dialog closes, so the close request has to come from
        // inside its loop. The handle is captured by value because the lambda runs after this
        // handler call has returned.
        Later([w] { PostMessageA(w, WM_CLOSE, 0, 0); });
      });
      Check(IsWindowEnabled(dlg), "owner enabled again after the nested dialog");
      // The close box ends the dialog with its close result.
      PostMessageA(dlg, WM_CLOSE, 0, 0);
    }
  });
  Check(initSeen, "handler gets Init");
  CheckEqual(resultOfNested, 0, "nested dialog closed by its close box gives 0");
  CheckEqual(result, 7, "close box gives the template's close result");

  // End(-1) is a result like any other.
  const DialogTemplate ends{.caption = "Ends", .rect = {0, 0, 60, 20}};
  // End is called during Init, before the dialog has handled any input, and RunModal still has to
  // return its value. Win32's own DialogBox functions use -1 to report failure, so here it must
  // pass as a plain result.
  CheckEqual(ui.RunModal(ends,
                         [](Dialog& d, const Event& e) {
                           if (e.code == Notification::Init) d.End(-1);
                         }),
             -1, "End(-1) returns -1");

  // A window without a system menu ignores the close request.
  const DialogTemplate zoom{.caption = "Zoom Window", .rect = {0, 0, 60, 20}, .systemMenu = false};
  // The close request is sent and so dealt with before Later is even set up. Had it been obeyed,
  // RunModal would not return the 3 that the delayed End passes. Capturing d by reference works
  // because the dialog is open until that End.
  CheckEqual(ui.RunModal(zoom,
                         [](Dialog& d, const Event& e) {
                           if (e.code != Notification::Init) return;
                           HWND w = reinterpret_cast<HWND>(d.Handle());
                           SendMessageA(w, WM_CLOSE, 0, 0);
                           Later([&d] { d.End(3); });
                         }),
             3, "no system menu: the close request is ignored");

  // A handler's exception reaches the caller of RunModal.
  bool thrown = false;
  try {
    // Throws on the first event it gets. The handler is called from within the modal loop, so the
    // exception has to get out of that loop to arrive here.
    ui.RunModal(ends, [](Dialog&, const Event&) { throw std::runtime_error("x"); });
  } catch (const std::runtime_error&) {
    thrown = true;
  }
  Check(thrown, "exceptions of handlers reach RunModal's caller");
}

// The progress window is not modal: OpenProgress returns with it open, and it can be examined
// directly without Later.
void CheckProgress(WindowsUi& ui) {
  ui.OpenProgress("Parsing Cards... Please Wait...", 7);
  HWND w = ui.ProgressWindow();
  Check(w != nullptr, "progress window opens");
  // Everything below needs the window, so one failed check stands for all the rest.
  if (!w) return;
  char caption[128] = {};
  GetWindowTextA(w, caption, sizeof caption);
  Check(std::string(caption) == "Parsing Cards... Please Wait...", "progress caption");
  Check(IsWindowVisible(w) && !(StyleOf(w) & WS_SYSMENU), "visible, no system menu");
  HWND bar = GetDlgItem(w, 1075);
  Check(bar && ClassOf(bar) == "msctls_progress32", "progress bar 1075");
  Check(Has(StyleOf(bar), WS_CHILD | WS_VISIBLE), "progress bar: child, visible");
  // With FALSE the message returns the upper limit of the range; TRUE would return the lower one.
  CheckEqual(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 7, "range 0 to the step count");
  ui.SetProgress(3);
  CheckEqual(SendMessageA(bar, PBM_GETPOS, 0, 0), 3, "position set");
  // Opened without closing the first, whose handle is kept in w to see that its window is gone.
  ui.OpenProgress("Second", 2);
  Check(!IsWindow(w), "a second progress window replaces the first");
  ui.CloseProgress();
  Check(ui.ProgressWindow() == nullptr, "progress window closed");
}

void CheckBoxesAndPrompt(WindowsUi& ui) {
  // Sets up the answer to the next message box and must be called before it, since Message blocks.
  // The caption has to be the one given to Message, otherwise the box is not found and nobody
  // answers it.
  const auto answerWith = [](int button) {
    Later([button] {
      HWND box = FindByCaption("Check Box Caption");
      if (box) PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
  };
  answerWith(IDNO);
  Check(ui.Message({.text = "Do you really want to exit the program?",
                    .caption = "Check Box Caption",
                    .buttons = MessageButtons::YesNo,
                    .icon = MessageIcon::Question,
                    .defaultButton = 1,
                    .systemModal = true}) == Answer::No,
        "No answers No");
  answerWith(IDYES);
  Check(
      ui.Message({.text = "?", .caption = "Check Box Caption", .buttons = MessageButtons::YesNo}) ==
          Answer::Yes,
      "Yes answers Yes");

  // Runs while Prompt is blocking: it reads the default text, replaces it and presses OK, which
  // lets Prompt return.
  Later([] {
    HWND prompt = FindByCaption("Prompt Caption");
    char typed[64] = {};
    GetDlgItemTextA(prompt, kPromptEditId, typed, sizeof typed);
    Check(std::string(typed) == "Old Name", "prompt shows the default text");
    // E9 is a single byte outside ASCII that must come back unchanged. The space also ends the hex
    // escape: a hex digit directly after E9 would be read as part of it.
    SetDlgItemTextA(prompt, kPromptEditId, "New\xE9 Name");
    SendMessageA(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
  });
  const auto answer = ui.Prompt("Prompt Caption", "What is the brand's new name?", "Old Name");
  Check(answer && *answer == "New\xE9 Name", "prompt returns the text typed, ANSI bytes kept");
  // Here the default text is empty, so a cancelled prompt must give no value at all, which differs
  // from an empty answer.
  Later([] { PostMessageA(FindByCaption("Prompt Caption"), WM_COMMAND, IDCANCEL, 0); });
  Check(!ui.Prompt("Prompt Caption", "What brand do you wish to add?", ""), "Cancel gives none");
}

// An IDispatch that does nothing but count references. It starts at 1, the reference the test
// hands over. Release never deletes, so the object can live on the stack and its count can still
// be read at 0.
struct CountingObject : IDispatch {
  ULONG refs = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }
};

void CheckMakeDispatch() {
  CountingObject object;
  VARIANT v;
  VariantInit(&v);
  // The variant starts out holding a string, so storing the dispatch pointer has to replace both
  // its type and its value.
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(L"cleared first");
  ATLMAKEDISPATCH(&object, &v);
  Check(v.vt == VT_DISPATCH && v.pdispVal == &object, "ATLMAKEDISPATCH stores a dispatch variant");
  // The count stays at the initial 1. Had a reference been added it would be 2, and the
  // VariantClear below would leave 1 instead of 0.
  CheckEqual(object.refs, 1u, "ATLMAKEDISPATCH takes over the reference without adding one");
  VariantClear(&v);
  CheckEqual(object.refs, 0u, "clearing the variant releases the object");
}

}  // namespace

// With the path of kavplugin.exe as argument, the game-window check runs too.
int main(int argc, char** argv) {
  // Comes before any window is made: the progress bar and the list view are common controls, whose
  // classes must be registered before a dialog can create them.
  InitialiseCommonControls();
  WindowsUi ui;
  CheckTemplateBytes();
  CheckFlags();
  CheckColumnWidths();
  // The test run says at which DPI it set Wine's screen.
  if (const char* asked = std::getenv("KAV_WINE_DPI")) {
    HDC screen = GetDC(nullptr);
    CheckEqual(GetDeviceCaps(screen, LOGPIXELSY), std::atoi(asked), "the screen's DPI");
    ReleaseDC(nullptr, screen);
  }
  CheckControls(ui);
  CheckProgress(ui);
  CheckBoxesAndPrompt(ui);
  CheckMakeDispatch();
  kav::win32checks::CheckPlatform();
  kav::win32checks::CheckManifestAtWork();
  if (argc > 1) kav::win32checks::CheckManifest(argv[1]);
  if (argc > 1) kav::win32checks::CheckGameWindowOwner(argv[1]);
  // All the checks count into the same two totals, so this line comes last. The exit code is 1 as
  // soon as one check has failed.
  std::printf("%d passed, %d failed\n", kav::win32checks::passed, kav::win32checks::failed);
  return kav::win32checks::failed == 0 ? 0 : 1;
}
