// Dots per inch of a window and pixel sizes scaled to them: the sizes the windows give in
// pixels (list view columns) are meant for 96 dots per inch.
#pragma once

#include <windows.h>

namespace kav::ui::win32 {

inline constexpr int kDesignDpi = 96;

// The window's dots per inch: GetDpiForWindow where the system has it (Windows 10 1607 on),
// else the screen's vertical dots per inch.
int WindowDpi(HWND window);

// A size in pixels at 96 dots per inch, at dpi (rounded to the nearest pixel).
inline int ScaleToDpi(int pixels, int dpi) { return MulDiv(pixels, dpi, kDesignDpi); }

// Keeps the dialog manager of a per-monitor dialog from replacing the control's own font when
// the window moves to a screen of another DPI (Windows 10 1703 on; nothing elsewhere).
void KeepOwnFontOnDpiChange(HWND control);

}  // namespace kav::ui::win32
