// The top-level window of every dialog, message box, prompt and tool window on FLTK.
#include "ui/fltk/kav_window.h"

#include <FL/Fl.H>

namespace kav::ui::fltk {

KavWindow::KavWindow(int w, int h, const char* title) : Fl_Double_Window(w, h, title) {}

int KavWindow::handle(int event) {
  switch (event) {
    case FL_FOCUS:
      // Activated again: the control that had the focus when the window was left gets it back,
      // and the memory is cleared.
      if (remembered_) {
        Fl_Widget* control = remembered_;
        remembered_ = nullptr;
        if (contains(control) && control->take_focus()) return 1;
      }
      break;
    case FL_UNFOCUS:
      if (!contains(Fl::focus()) && lastFocus_ && contains(lastFocus_)) remembered_ = lastFocus_;
      break;
    default:
      break;
  }
  return Fl_Double_Window::handle(event);
}

namespace {

bool IsInput(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOVE:
    case FL_ENTER:
    case FL_MOUSEWHEEL:
    case FL_KEYBOARD:
    case FL_KEYUP:
    case FL_SHORTCUT:
    case FL_CLOSE:
    case FL_PASTE:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
      return true;
    default:
      return false;
  }
}

// The top-most of our windows that is not disabled (the modal window that blocks the others).
Fl_Window* TopEnabledWindow() {
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
    auto* kw = dynamic_cast<KavWindow*>(w);
    if (kw && !kw->Disabled() && kw->visible()) return kw;
  }
  return nullptr;
}

}  // namespace

int DispatchEvent(int event, Fl_Window* window) {
  // Keys go to the control with the keyboard focus, whichever window the system sent them to.
  const bool key = event == FL_KEYBOARD || event == FL_KEYUP || event == FL_SHORTCUT;
  Fl_Widget* target = (key && Fl::focus()) ? Fl::focus() : window;
  Fl_Window* top = target ? target->top_window() : nullptr;
  auto* kw = dynamic_cast<KavWindow*>(top);
  if (kw && kw->Disabled() && IsInput(event)) {
    if (event == FL_PUSH) {
      if (Fl_Window* modal = TopEnabledWindow()) modal->show();  // raises it
    }
    return 0;
  }
  return Fl::handle_(event, window);
}

}  // namespace kav::ui::fltk
