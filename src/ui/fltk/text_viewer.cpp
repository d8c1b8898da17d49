// Showing a text file without waiting for it.
#include "ui/fltk/text_viewer.h"

#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <cstdlib>
#include <filesystem>

#include "platform/process.h"
#include "ui/fltk/display_text.h"
#include "ui/fltk/fltk_ui.h"
#include "ui/fltk/kav_window.h"
#include "ui/fltk/x11_desktop.h"

namespace kav::ui::fltk {

namespace {
// Offers two ways to show a text file, neither of which waits for the user to finish reading.
// StartExternalViewer hands the path to another program and reports whether one started.
// TextViewerWindow reads the file itself, converts the text for display and shows it in its own
// window; closing merely hides that window, and the object keeps it and the buffer until
// destroyed.
constexpr const char* kBuiltInViewer = "builtin";
}  // namespace

bool StartExternalViewer(const std::string& nativePath) {
  const char* setting = std::getenv("KAV_VIEWER");
  if (setting && *setting) {
    const std::string viewer = setting;
    // This answers false before xdg-open is considered, whereas a named viewer that is not found
    // or does not start falls through to xdg-open.
    if (viewer == kBuiltInViewer) return false;
    if (platform::ProgramExists(viewer) && platform::StartDetached(viewer, nativePath)) return true;
  }
  return platform::ProgramExists("xdg-open") && platform::StartDetached("xdg-open", nativePath);
}

TextViewerWindow::TextViewerWindow(FltkUi& ui, const std::string& gamePath,
                                   const std::string& nativePath, Fl_Window* previous) {
  const DialogMetrics& m = ui.Metrics();
  std::string bytes;
  ui.Files().ReadAll(nativePath, bytes);
  text_ = ToDisplay(bytes);

  window_ = std::make_unique<KavWindow>(m.X(320), m.Y(220));
  window_->begin();
  auto* view = new Fl_Text_Display(0, 0, window_->w(), window_->h());
  buffer_ = new Fl_Text_Buffer();
  buffer_->text(text_.c_str());
  view->buffer(buffer_);
  view->textfont(FL_COURIER);
  view->textsize(m.FontPixels(9));
  window_->end();
  window_->resizable(view);
  std::string name = std::filesystem::path(nativePath).filename().string();
  if (name.empty()) name = gamePath;
  caption_ = ToDisplay(name) + " - KAV Viewer";
  window_->copy_label(caption_.c_str());
  window_->callback([](Fl_Widget* w, void*) {
    // FLTK also runs a window's callback on Escape; the test lets only a close request hide the
    // window.
    if (Fl::event() == FL_CLOSE) w->hide();
  });
  ui.PlaceWindow(*window_, 0, true, 0, 0);
  if (previous && previous->shown()) {
    // One step right and down from the last, about a caption's height, so that each one's
    // caption stays in sight; a window that would leave the screen starts again at its corner.
    const int step = m.Y(14);
    int sx, sy, sw, sh;
    Fl::screen_work_area(sx, sy, sw, sh, 0);
    int x = previous->x() + step, y = previous->y() + step;
    // With a step of 28, a 640-wide window after one at x = 1270 would end at 1298 + 640 = 1938,
    // so on a work area of 0 to 1920 it goes back to x = 28.
    if (x + window_->w() > sx + sw || y + window_->h() > sy + sh) {
      x = sx + step;
      y = sy + step;
    }
    window_->position(x, y);
  }
  ShowTopLevel(*window_, 0, {.closeBox = true, .minimizeBox = true, .resizable = true});
}

TextViewerWindow::~TextViewerWindow() {
  window_->hide();
  // The view is destroyed with window_, after this body has run, so it must let go of the buffer
  // before the buffer is deleted.
  if (auto* view = dynamic_cast<Fl_Text_Display*>(window_->child(0))) view->buffer(nullptr);
  delete buffer_;
}

}  // namespace kav::ui::fltk
