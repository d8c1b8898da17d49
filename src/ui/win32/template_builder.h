// DialogTemplates as the Windows dialog manager takes them: an in-memory DLGTEMPLATE in dialog
// units, with each control's window class and styles chosen from its kind and flags.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/dialog_template.h"

namespace kav::ui::win32 {

// How one control is created: a predefined class by its atom (button 0x80, edit 0x81, static
// 0x82, list box 0x83, combo box 0x85) or a registered class by name.
struct ControlClass {
  WORD atom = 0;
  const wchar_t* name = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
};

ControlClass ControlClassFor(const ControlSpec& control);

// Styles of a tool window or nested dialog built from a template.
DWORD DialogStyle(const DialogTemplate& dialog);
DWORD DialogExStyle(const DialogTemplate& dialog);

// The progress window's own frame (popup, visible, caption, modal frame, no system menu).
inline constexpr DWORD kProgressStyle = 0x90C008D5;
inline constexpr DWORD kProgressExStyle = 0x10100;
inline constexpr DWORD kProgressBarStyle = 0x50800000;  // child, visible, border

// The dialogs' font, given in the template.
inline constexpr const wchar_t* kDialogFace = L"MS Shell Dlg";
inline constexpr WORD kDialogPoints = 8;

// The template in memory, DWORD-aligned as DialogBoxIndirectParam needs it. Texts are converted
// from the ANSI code page (templates always hold UTF-16).
std::vector<WORD> BuildDialogTemplate(const DialogTemplate& dialog, DWORD style, DWORD exStyle);

// ANSI code page bytes to UTF-16 and back.
std::wstring Widen(const std::string& bytes);

}  // namespace kav::ui::win32
