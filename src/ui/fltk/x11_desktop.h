// The few things the desktop backend asks of X11 directly: the top-level windows with their titles,
// owner (transient-for) links, frame functions and window positions.
#pragma once

#include <vector>

#include "ui/ui.h"

class Fl_Window;

namespace kav::ui::fltk {

// Every top-level window of the screen, the top-most first (the order in which a window list
// of the desktop is read), each with its title as Windows-1252 text, at most 253 characters.
// Under a window manager that puts frames around windows, the application's own window inside
// each frame is listed.
std::vector<TopLevelWindow> EnumerateTopLevelWindows();

// The X11 window id of one of our windows (0 while it is not shown).
WindowHandle HandleOf(const Fl_Window& window);
// Makes owner the owner of window: the window manager keeps it above its owner.
void SetOwner(const Fl_Window& window, WindowHandle owner);
// The frame controls a top-level window has: the close box, the minimize box and a sizing frame
// with a maximize box.
struct FrameControls {
  bool closeBox = true;
  bool minimizeBox = false;
  bool resizable = false;
};
// Tells the window manager which frame controls the window has.
void SetFrameControls(const Fl_Window& window, const FrameControls& frame);
// Shows a top-level window with its owner (none: 0) and frame controls already in place when any
// other client, the window manager among them, first sees it mapped. A window already shown is
// raised.
void ShowTopLevel(Fl_Window& window, WindowHandle owner, const FrameControls& frame);
// The screen position of a window's client area; false when there is no such window.
bool ClientOrigin(WindowHandle window, int& x, int& y);
// Opens the display for FLTK, once; false when it cannot be opened. The connection stays open
// (a server without other clients would reset between a trial connection and FLTK's own).
bool DisplayOpens();

}  // namespace kav::ui::fltk
