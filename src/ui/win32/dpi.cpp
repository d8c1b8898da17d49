// Dots per inch of a window and pixel sizes scaled to them.
#include "ui/win32/dpi.h"

#include "ui/win32/library_function.h"

namespace kav::ui::win32 {

namespace {

HMODULE User32() { return GetModuleHandleA("user32.dll"); }

}  // namespace

int WindowDpi(HWND window) {
  // Looked up at run time so that the executable still starts where the function is missing.
  using ForWindow = UINT(WINAPI*)(HWND);
  static const auto forWindow = LibraryFunction<ForWindow>(User32(), "GetDpiForWindow");
  if (forWindow && window) {
    if (const UINT dpi = forWindow(window); dpi != 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(window);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(window, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

void KeepOwnFontOnDpiChange(HWND control) {
  using Behaviour = BOOL(WINAPI*)(HWND, int, int);
  static const auto setBehaviour =
      LibraryFunction<Behaviour>(User32(), "SetDialogControlDpiChangeBehavior");
  constexpr int kDisableFontUpdate = 1;
  if (setBehaviour && control) setBehaviour(control, kDisableFontUpdate, kDisableFontUpdate);
}

}  // namespace kav::ui::win32
