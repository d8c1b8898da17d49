// The progress window.
#include "ui/fltk/progress_window.h"

#include <FL/Fl.H>

#include <chrono>

#include "ui/fltk/controls.h"
#include "ui/fltk/display_text.h"
#include "ui/fltk/x11_desktop.h"

namespace kav::ui::fltk {

namespace {

// Layout in dialog units.
constexpr Rect kWindow{0, 0, 181, 18};
constexpr Rect kBar{3, 3, 175, 10};

// Knows when it has been painted, so that showing it can wait until the user sees it.
class PaintedWindow : public KavWindow {
 public:
  using KavWindow::KavWindow;
  void draw() override {
    KavWindow::draw();
    painted = true;
  }
  bool painted = false;
};

}  // namespace

ProgressWindow::ProgressWindow(const DialogMetrics& m, std::string_view caption, int steps,
                               const std::vector<KavWindow*>& busy)
    : caption_(ToDisplay(caption)), disabled_(busy) {
  window_ = std::make_unique<PaintedWindow>(m.X(kWindow.w), m.Y(kWindow.h));
  window_->begin();
  bar_ = new ProgressBar(m.X(kBar.x), m.Y(kBar.y), m.X(kBar.w), m.Y(kBar.h));
  window_->end();
  bar_->SetRange(0, steps);
  bar_->SetPosition(0);
  window_->copy_label(caption_.c_str());
  window_->size_range(window_->w(), window_->h(), window_->w(), window_->h());
  // No close box: the code that opened the window closes it.
  window_->callback([](Fl_Widget*, void*) {});
  for (KavWindow* w : disabled_) w->Disable();
}

ProgressWindow::~ProgressWindow() {
  window_->hide();
  for (KavWindow* w : disabled_) w->Enable();
  Fl::check();
}

void ProgressWindow::Show(WindowHandle owner) {
  // No close box: the code that opened the window closes it.
  ShowTopLevel(*window_, owner, {.closeBox = false});
  // The window must be on the screen before the work starts, since nothing repaints it between
  // the steps but the steps themselves.
  auto& painted = static_cast<PaintedWindow&>(*window_).painted;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (!painted && std::chrono::steady_clock::now() < until) Fl::wait(0.02);
}

void ProgressWindow::SetPosition(int step) {
  bar_->SetPosition(step);
  Fl::check();
}

}  // namespace kav::ui::fltk
