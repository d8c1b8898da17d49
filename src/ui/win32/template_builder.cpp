// DialogTemplates as the Windows dialog manager takes them.
#include "ui/win32/template_builder.h"

#include <commctrl.h>

namespace kav::ui::win32 {

namespace {

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kListBoxAtom = 0x0083;
constexpr WORD kComboBoxAtom = 0x0085;

// These two helpers split one flag between the extended and the ordinary style: a field that uses
// both gets either the sunken edge or the thin border, never both.
DWORD Sunken(const ControlSpec& c) { return c.sunken ? WS_EX_CLIENTEDGE : 0; }
DWORD BorderUnlessSunken(const ControlSpec& c) { return c.sunken ? 0 : WS_BORDER; }

void Append(std::vector<WORD>& out, const std::wstring& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

void AppendDword(std::vector<WORD>& out, DWORD value) {
  out.push_back(LOWORD(value));
  out.push_back(HIWORD(value));
}

void AlignToDword(std::vector<WORD>& out) {
  if (out.size() % 2 != 0) out.push_back(0);
}

}  // namespace

std::wstring Widen(const std::string& bytes) {
  // MultiByteToWideChar rejects a length of zero, so empty text returns early. Below, the first
  // call measures and the second converts; as the length is passed explicitly, n counts no
  // terminator.
  if (bytes.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return wide;
}

ControlClass ControlClassFor(const ControlSpec& c) {
  ControlClass k;
  const DWORD base =
      WS_CHILD | WS_VISIBLE | (c.startsGroup ? WS_GROUP : 0) | (c.tabStop ? WS_TABSTOP : 0);
  switch (c.kind) {
    case ControlKind::GroupBox:
      k = {kButtonAtom, nullptr, base | BS_GROUPBOX};
      break;
    case ControlKind::OptionButton:
      // The first button of a group is also its tab stop, left-aligned and vertically centred.
      k = {kButtonAtom, nullptr,
           base | BS_AUTORADIOBUTTON | (c.startsGroup ? WS_TABSTOP | BS_LEFT | BS_VCENTER : 0)};
      break;
    case ControlKind::CheckBox:
      k = {kButtonAtom, nullptr, base | BS_AUTOCHECKBOX | WS_TABSTOP};
      break;
    case ControlKind::Label:
      // A label one line high stays on one line (clipped at its end) instead of wrapping its
      // last words out of sight below.
      k = {kStaticAtom, nullptr, base | (c.rect.h < 16 ? SS_LEFTNOWORDWRAP : SS_LEFT)};
      break;
    case ControlKind::VerticalLine:
      k = {kStaticAtom, nullptr, base | SS_ETCHEDVERT};
      break;
    case ControlKind::Button:
      // The button with the dialog manager's OK id answers the Enter key.
      k = {kButtonAtom, nullptr,
           base | WS_TABSTOP | (c.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)};
      break;
    case ControlKind::Edit: {
      DWORD style = base | ES_LEFT | ES_AUTOHSCROLL | BorderUnlessSunken(c);
      if (!c.readOnly) style |= WS_TABSTOP;
      if (c.readOnly) style |= ES_READONLY;
      if (c.digitsOnly) style |= ES_NUMBER;
      if (c.multiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL;
      if (c.wantReturn) style |= ES_WANTRETURN;
      if (c.verticalScroll) style |= WS_VSCROLL;
      k = {kEditAtom, nullptr, style, Sunken(c)};
      break;
    }
    case ControlKind::ListBox: {
      DWORD style =
          base | WS_TABSTOP | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | BorderUnlessSunken(c);
      if (c.notify) style |= LBS_NOTIFY;
      if (c.sorted) style |= LBS_SORT;
      if (c.multipleSelection) style |= LBS_MULTIPLESEL;  // a click toggles an entry
      if (c.verticalScroll) style |= WS_VSCROLL;
      if (c.horizontalScroll) style |= WS_HSCROLL;
      k = {kListBoxAtom, nullptr, style, Sunken(c)};
      break;
    }
    case ControlKind::ComboBox: {
      // Every drop-down list scrolls once it holds more entries than it shows (the scroll bar
      // appears only then).
      DWORD style = base | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL;
      if (c.sorted) style |= CBS_SORT;
      k = {kComboBoxAtom, nullptr, style, Sunken(c)};
      break;
    }
    case ControlKind::ListView: {
      DWORD style = base | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | BorderUnlessSunken(c);
      if (!c.multipleSelection) style |= LVS_SINGLESEL;
      if (!c.headersClickable) style |= LVS_NOSORTHEADER;
      if (c.noScrollBars) style |= LVS_NOSCROLL;
      k = {0, WC_LISTVIEWW, style, Sunken(c)};
      break;
    }
    case ControlKind::ProgressBar:
      k = {0, PROGRESS_CLASSW, kProgressBarStyle};
      break;
  }
  return k;
}

DWORD DialogStyle(const DialogTemplate& d) {
  DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  if (d.systemMenu) style |= WS_SYSMENU;
  if (d.minimizeBox) style |= WS_MINIMIZEBOX;
  if (d.resizable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  if (d.centred) style |= DS_CENTER;
  return style;
}

DWORD DialogExStyle(const DialogTemplate&) { return WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE; }

std::vector<WORD> BuildDialogTemplate(const DialogTemplate& d, DWORD style, DWORD exStyle) {
  std::vector<WORD> out;
  // The font size and face are written below in any case. Without this bit the dialog manager
  // would read them as the start of the first control.
  style |= DS_SETFONT;
  AppendDword(out, style);
  AppendDword(out, exStyle);
  out.push_back(static_cast<WORD>(d.controls.size()));
  for (int v : {d.rect.x, d.rect.y, d.rect.w, d.rect.h}) out.push_back(static_cast<WORD>(v));
  out.push_back(0);  // no menu
  out.push_back(0);  // the dialog class
  Append(out, Widen(d.caption));
  out.push_back(kDialogPoints);
  Append(out, kDialogFace);

  for (const ControlSpec& c : d.controls) {
    const ControlClass k = ControlClassFor(c);
    // Items must start on a DWORD boundary. With a five-character caption the header takes 9 + 2 +
    // 6 + 1 + 13 = 31 words, so one zero word is added and the first item starts at word 32.
    AlignToDword(out);
    AppendDword(out, k.style);
    AppendDword(out, k.exStyle);
    for (int v : {c.rect.x, c.rect.y, c.rect.w, c.rect.h}) out.push_back(static_cast<WORD>(v));
    out.push_back(static_cast<WORD>(c.id));
    if (k.atom != 0) {
      // The word 0xFFFF says that an atom follows instead of a class name, so a button is written
      // as 0xFFFF, 0x0080.
      out.push_back(0xFFFF);
      out.push_back(k.atom);
    } else {
      Append(out, k.name);
    }
    Append(out, Widen(c.text));
    out.push_back(0);  // no creation data
  }
  return out;
}

}  // namespace kav::ui::win32
