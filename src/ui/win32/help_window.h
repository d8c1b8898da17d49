// The help browser window: a resizable "KAV Help" window hosting the system's web browser
// control through the control-hosting library (atl.dll, window class "AtlAxWin", control
// "Shell.Explorer"), with a message loop of its own until the window is closed.
#pragma once

#include <windows.h>
// after windows.h
#include <oaidl.h>

#include <string>

// Clears the variant and stores the dispatch pointer in it as a VT_DISPATCH variant (the
// variant then owns that reference). Exported from the executable.
extern "C" __declspec(dllexport) void WINAPI ATLMAKEDISPATCH(IDispatch* object, VARIANT* variant);

namespace kav::ui::win32 {

inline constexpr int kBrowserControlId = 1001;
inline constexpr DWORD kHelpWindowStyle = 0x00CF0000;  // WS_OVERLAPPEDWINDOW

// Shows the page (size in dialog units, icon resource number) and returns when the window has
// closed. Where the browser control cannot be created, the page is opened in the default
// browser instead and the call returns at once.
void ShowHelpWindow(const std::string& page, int width, int height, int icon);

}  // namespace kav::ui::win32
