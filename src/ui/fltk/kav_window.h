// The top-level window of every dialog, message box, prompt and tool window of the desktop
// backend: it keeps the keyboard focus across deactivation and can be disabled while a modal
// window of ours runs above it.
#pragma once

#include <FL/Fl_Double_Window.H>

namespace kav::ui::fltk {

class KavWindow : public Fl_Double_Window {
 public:
  KavWindow(int w, int h, const char* title = nullptr);
  int handle(int event) override;

  // The control that holds the focus now (controls call this as they gain it).
  void NoteFocus(Fl_Widget* control) { lastFocus_ = control; }
  // The control that gets the focus back when the window is activated again (null: none).
  Fl_Widget* RememberedFocus() const { return remembered_; }

  // A disabled window takes no input (mouse, keys, close box), like the owner of a modal dialog.
  void Disable() { ++disabled_; }
  void Enable() {
    if (disabled_ > 0) --disabled_;
  }
  bool Disabled() const { return disabled_ > 0; }

 private:
  Fl_Widget* lastFocus_ = nullptr;
  Fl_Widget* remembered_ = nullptr;
  int disabled_ = 0;
};

// The event filter installed with Fl::event_dispatch: input for a disabled window is dropped (a
// click on it raises the modal window above instead); everything else goes on as usual.
int DispatchEvent(int event, Fl_Window* window);

}  // namespace kav::ui::fltk
