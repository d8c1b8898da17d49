// The few things the desktop backend asks of X11 directly.
#include "ui/fltk/x11_desktop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/cp1252.h"

namespace kav::ui::fltk {

namespace {

// Reads and sets window properties over the X connection that FLTK uses. Enumeration takes the
// root window's children, looks inside each for the application's window and reads its title,
// preferring the UTF-8 name to the older one. Showing a window goes through ShowTopLevel, which
// maps it and then sets its owner and frame hints; both setters need the X id and do nothing while
// HandleOf gives 0. Code that touches windows which may belong to other clients runs under
// QuietErrors.
constexpr std::size_t kTitleLimit = 253;

// Windows may vanish while they are being read; such errors mean "no title", not a failure.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Swaps the X error handler for the length of a scope. The handler is global to the process, and
// Xlib's default one ends the program on a protocol error such as a bad window id.
class QuietErrors {
 public:
  explicit QuietErrors(Display* d) : display_(d) {
    // Errors arrive some time after the request that caused them, so those of earlier requests are
    // collected first and still reach the previous handler.
    XSync(display_, False);
    previous_ = XSetErrorHandler(IgnoreXError);
  }
  ~QuietErrors() {
    // Without this sync, a late error from a request made in the scope would reach the restored
    // handler.
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

bool HasProperty(Display* d, Window w, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A length of 0 fetches no contents, only the type, which stays 0 (None) when the window lacks
  // the property.
  const int status = XGetWindowProperty(d, w, property, 0, 0, False, AnyPropertyType, &type,
                                        &format, &count, &after, &data);
  if (data) XFree(data);
  return status == Success && type != 0;
}

std::string Utf8Property(Display* d, Window w, Atom property, Atom utf8) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // The length counts 32-bit units, so up to 4096 bytes are read, well above the 1012 that 253
  // characters of four bytes take. If the stored type is not UTF8_STRING the call still succeeds
  // but returns no data, hence the checks on type and format.
  if (XGetWindowProperty(d, w, property, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      type == utf8 && format == 8 && data)
    text.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  return text;
}

std::string LegacyName(Display* d, Window w) {
  XTextProperty property{};
  if (!XGetWMName(d, w, &property) || !property.value) return {};
  std::string text;
  char** list = nullptr;
  int count = 0;
  // Negative results are errors; a positive one counts characters that could not be converted, and
  // the list is still usable then. Only the first string of the list is taken.
  if (Xutf8TextPropertyToTextList(d, &property, &list, &count) >= Success && list && count > 0) {
    text = list[0];
  } else if (property.encoding == XA_STRING && property.format == 8) {
    // Latin-1 bytes: every one of them is a character of Windows-1252 as well.
    std::string latin1(reinterpret_cast<const char*>(property.value), property.nitems);
    text = platform::Cp1252ToUtf8(latin1);
  }
  if (list) XFreeStringList(list);
  XFree(property.value);
  return text;
}

std::string TitleOf(Display* d, Window w, Atom netName, Atom utf8) {
  std::string title = Utf8Property(d, w, netName, utf8);
  if (title.empty()) title = LegacyName(d, w);
  std::string bytes = platform::Utf8ToCp1252(title);
  // The cut comes after the conversion, when each character is one byte, so it cannot split a
  // character as it could in UTF-8.
  if (bytes.size() > kTitleLimit) bytes.resize(kTitleLimit);
  return bytes;
}

// The application window inside a window manager's frame: the first window below it, breadth
// first, that carries WM_STATE; the frame itself when none does.
Window ClientWindowOf(Display* d, Window top, Atom wmState) {
  if (HasProperty(d, top, wmState)) return top;
  std::deque<std::pair<Window, int>> pending{{top, 0}};
  while (!pending.empty()) {
    // A copy, since pop_front destroys the queue's entry.
    const auto [w, depth] = pending.front();
    pending.pop_front();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // The call fails when the window has gone in the meantime; the search goes on with the others.
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) continue;
    for (unsigned int i = 0; i < count; ++i) {
      if (HasProperty(d, children[i], wmState)) {
        const Window found = children[i];
        XFree(children);
        return found;
      }
      // Children of a window at depth 3 are still tested but not queued, so the search ends four
      // levels below top.
      if (depth < 3) pending.emplace_back(children[i], depth + 1);
    }
    if (children) XFree(children);
  }
  return top;
}

}  // namespace

std::vector<TopLevelWindow> EnumerateTopLevelWindows() {
  fl_open_display();
  Display* d = fl_display;
  std::vector<TopLevelWindow> windows;
  QuietErrors quiet(d);
  const Atom wmState = XInternAtom(d, "WM_STATE", False);
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  // The connection's errors are already quiet here, and stay so for the whole walk, as any listed
  // window may vanish before it is read.
  if (!XQueryTree(d, RootWindow(d, fl_screen), &root, &parent, &children, &count)) return windows;
  // XQueryTree lists the stacking order bottom first.
  for (unsigned int i = count; i-- > 0;) {
    const Window client = ClientWindowOf(d, children[i], wmState);
    windows.push_back({static_cast<WindowHandle>(client), TitleOf(d, client, netName, utf8)});
  }
  if (children) XFree(children);
  return windows;
}

// FLTK creates the X window on show() and destroys it on hide(), so an id kept across a hide is
// stale and has to be asked for again.
WindowHandle HandleOf(const Fl_Window& window) {
  auto& w = const_cast<Fl_Window&>(window);
  if (!w.shown()) return 0;
  return static_cast<WindowHandle>(fl_xid(&w));
}

void SetOwner(const Fl_Window& window, WindowHandle owner) {
  const WindowHandle self = HandleOf(window);
  // A window is not made its own owner, and an owner of 0 leaves any existing link as it is.
  if (!self || !owner || owner == self) return;
  QuietErrors quiet(fl_display);
  XSetTransientForHint(fl_display, static_cast<Window>(self), static_cast<Window>(owner));
}

void SetFrameControls(const Fl_Window& window, const FrameControls& frame) {
  const WindowHandle self = HandleOf(window);
  if (!self) return;
  // The Motif hints that window managers read for a window's frame controls.
  enum : long {
    kFunctions = 1,
    kDecorations = 2,
    kFuncResize = 2,
    kFuncMove = 4,
    kFuncMinimize = 8,
    kFuncMaximize = 16,
    kFuncClose = 32,
    kDecorBorder = 2,
    kDecorResize = 4,
    kDecorTitle = 8,
    kDecorMenu = 16,
    kDecorMinimize = 32,
    kDecorMaximize = 64,
  };
  // The fields are flags, functions, decorations, input mode and status; the flags say that the
  // second and third are set. With only a close box, functions are 4 + 32 = 36 and decorations 2 +
  // 8 + 16 = 26. The elements are long because Xlib takes format 32 data as an array of long, even
  // where that has 64 bits.
  long hints[5] = {kFunctions | kDecorations, kFuncMove, kDecorBorder | kDecorTitle, 0, 0};
  if (frame.closeBox) {
    hints[1] |= kFuncClose;
    hints[2] |= kDecorMenu;
  }
  if (frame.minimizeBox) {
    hints[1] |= kFuncMinimize;
    hints[2] |= kDecorMinimize;
  }
  if (frame.resizable) {
    hints[1] |= kFuncResize | kFuncMaximize;
    hints[2] |= kDecorResize | kDecorMaximize;
  }
  const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, static_cast<Window>(self), motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

void ShowTopLevel(Fl_Window& window, WindowHandle owner, const FrameControls& frame) {
  // For a window already shown, owner and frame are ignored.
  if (window.shown()) {
    window.show();
    return;
  }
  // fl_display is null until the display has been opened, and the grab below needs it.
  fl_open_display();
  // FLTK creates and maps the X window in one go. Holding the server meanwhile keeps every other
  // client, the window manager among them, from seeing the window before its hints are set.
  XGrabServer(fl_display);
  window.show();
  SetOwner(window, owner);
  SetFrameControls(window, frame);
  XUngrabServer(fl_display);
  // The ungrab waits in Xlib's output buffer until flushed; till then the other clients would stay
  // blocked.
  XFlush(fl_display);
}

bool ClientOrigin(WindowHandle window, int& x, int& y) {
  if (!window) return false;
  fl_open_display();
  QuietErrors quiet(fl_display);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(fl_display, static_cast<Window>(window), &attributes)) return false;
  Window child = 0;
  // Translates the window's own point 0, 0 to root coordinates, which leaves out the frame around
  // it.
  return XTranslateCoordinates(fl_display, static_cast<Window>(window),
                               RootWindow(fl_display, fl_screen), 0, 0, &x, &y, &child) != 0;
}

bool DisplayOpens() {
  if (fl_display) return true;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  // FLTK's own opening ends the program when it fails, so the connection is tried here first and
  // then handed over to FLTK.
  Display* d = XOpenDisplay(name);
  if (!d) return false;
  fl_open_display(d);
  return true;
}

}  // namespace kav::ui::fltk
