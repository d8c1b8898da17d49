// The help browser window.
#include "ui/win32/help_window.h"

#include <ole2.h>
#include <shellapi.h>

#include "platform/stop_signals.h"
#include "ui/win32/library_function.h"
#include "ui/win32/template_builder.h"

// Moves the caller's reference into the variant without adding one: the caller must not release
// the object afterwards, as VariantClear will. The variant must be initialised, because its old
// content is cleared first.
extern "C" __declspec(dllexport) void WINAPI ATLMAKEDISPATCH(IDispatch* object, VARIANT* variant) {
  VariantClear(variant);
  variant->vt = VT_DISPATCH;
  variant->pdispVal = object;
}

namespace kav::ui::win32 {

namespace {

constexpr const char* kHelpClass = "KavHelpWindow";
constexpr UINT kForwardMessage = 0x37F;  // the control host's forward-message request

using AtlAxWinInitFn = BOOL(WINAPI*)();
using AtlAxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);

LRESULT CALLBACK HelpProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      // The browser covers the whole client area.
      RECT client;
      GetClientRect(window, &client);
      // The first WM_SIZE can arrive before the browser exists, so ShowHelpWindow sizes it once
      // more itself.
      if (HWND browser = GetDlgItem(window, kBrowserControlId))
        MoveWindow(browser, 0, 0, client.right, client.bottom, TRUE);
      return 0;
    }
    case WM_DPICHANGED: {
      // On a screen of another DPI: the size Windows suggests for it.
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DESTROY:
      // Ends the message loop of ShowHelpWindow. The fallback path there, which runs no loop, has
      // to remove this message again.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool RegisterHelpClass(HINSTANCE instance) {
  WNDCLASSEXA cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = &HelpProcedure;
  cls.hInstance = instance;
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  cls.lpszClassName = kHelpClass;
  // The class stays registered after the window closes, so finding it already there on a second
  // call counts as success.
  return RegisterClassExA(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void OpenInDefaultBrowser(const std::string& page) {
  ShellExecuteA(nullptr, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Calls the object's one-argument method by name.
void CallWithText(IDispatch* object, const wchar_t* method, const std::string& text) {
  OLECHAR* name = const_cast<OLECHAR*>(method);
  DISPID id = 0;
  // An object without such a method is left alone.
  if (FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return;
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_BSTR;
  argument.bstrVal = SysAllocString(Widen(text).c_str());
  DISPPARAMS parameters{&argument, nullptr, 1, 0};
  object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                 nullptr);
  // Frees the string, which the called method only borrowed.
  VariantClear(&argument);
}

}  // namespace

// Shows the page in a hosted browser control and returns once the window has closed. If the host
// library or the control is missing, the default browser gets the page and the call returns
// without waiting.
void ShowHelpWindow(const std::string& page, int width, int height, int icon) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HMODULE host = LoadLibraryA("atl.dll");
  const auto winInit = LibraryFunction<AtlAxWinInitFn>(host, "AtlAxWinInit");
  const auto getControl = LibraryFunction<AtlAxGetControlFn>(host, "AtlAxGetControl");
  if (!winInit || !getControl || !RegisterHelpClass(instance)) {
    if (host) FreeLibrary(host);
    OpenInDefaultBrowser(page);
    return;
  }
  // The result is kept because only a successful initialisation may be balanced by
  // OleUninitialize.
  const HRESULT ole = OleInitialize(nullptr);
  // Registers the "AtlAxWin" window class, so it must run before the browser window is created.
  winInit();

  // 500 x 350 dialog units in pixels of the system font, centred on the screen.
  const LONG base = GetDialogBaseUnits();
  // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
  // base height: with a base of 8 x 16, 500 x 350 units become 1000 x 700 pixels.
  const int w = MulDiv(width, LOWORD(base), 4);
  const int h = MulDiv(height, HIWORD(base), 8);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  HWND window = CreateWindowExA(0, kHelpClass, "KAV Help", kHelpWindowStyle, x, y, w, h, nullptr,
                                nullptr, instance, nullptr);
  HWND browser = nullptr;
  IUnknown* control = nullptr;
  if (window) {
    // A number sign and digits name a resource by its number, so icon 5 is loaded as "#5".
    const std::string iconName = "#" + std::to_string(icon);
    HICON image = LoadIconA(instance, iconName.c_str());
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(image));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(image));
    browser =
        CreateWindowExA(0, "AtlAxWin", "Shell.Explorer", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window,
                        reinterpret_cast<HMENU>(kBrowserControlId), instance, nullptr);
    if (browser && FAILED(getControl(browser, &control))) control = nullptr;
  }

  IDispatch* dispatch = nullptr;
  if (control) {
    control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    // The query took a reference of its own, so this one can go; dispatch stays null if the query
    // failed.
    control->Release();
  }
  if (!dispatch) {
    // No browser control on this system: the default browser shows the page.
    if (window) DestroyWindow(window);
    MSG pending;
    // Destroying the window posted a quit message. Left in the queue, it would end the thread's
    // next message loop at once.
    while (PeekMessageA(&pending, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    UnregisterClassA("AtlAxWin", host);
    if (SUCCEEDED(ole)) OleUninitialize();
    OpenInDefaultBrowser(page);
    return;
  }

  VARIANT object;
  VariantInit(&object);
  ATLMAKEDISPATCH(dispatch, &object);  // the variant holds the browser's reference now
  SetFocus(browser);
  CallWithText(object.pdispVal, L"NAVIGATE", page);

  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  {
    RECT client;
    GetClientRect(window, &client);
    MoveWindow(browser, 0, 0, client.right, client.bottom, TRUE);
  }
  // A request of the system to end the run is looked for four times a second: it closes the
  // window as its close box would.
  const UINT_PTR stopTimer = SetTimer(nullptr, 0, 250, nullptr);
  MSG message;
  // Stops on the quit message, which gives 0, and on an error, which gives -1.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // The timer belongs to the thread and not to a window, so its messages carry a null handle and
    // no window procedure would get them.
    if (message.message == WM_TIMER && message.hwnd == nullptr) {
      if (platform::StopRequested() && IsWindow(window)) PostMessageA(window, WM_CLOSE, 0, 0);
      continue;
    }
    // The browser sees each message first, so that its own keys work, then the dialog keys are
    // tried, and only what remains is dispatched normally. Messages can still arrive once the
    // windows are gone, hence the IsWindow tests.
    if (IsWindow(browser) &&
        SendMessageA(browser, kForwardMessage, 0, reinterpret_cast<LPARAM>(&message)))
      continue;
    if (IsWindow(window) && IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }

  // Closing the window does not stop a thread timer, so it is stopped here.
  KillTimer(nullptr, stopTimer);
  UnregisterClassA("AtlAxWin", host);
  // Releases the browser reference held in the variant, which must happen before OLE is shut down.
  VariantClear(&object);
  if (SUCCEEDED(ole)) OleUninitialize();
}

}  // namespace kav::ui::win32
