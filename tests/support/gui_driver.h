// Driving the desktop backend in tests: synthetic mouse and key events delivered through FLTK's
// own event handling, steps run from inside modal loops, and window pictures saved as PNG.
//
// Test files include this after GoogleTest and before any other FLTK header: FLTK's drawing
// header brings in X11, whose macros (None, Bool, ...) would otherwise break GoogleTest.
#pragma once

#include <gtest/gtest.h>
// (GoogleTest before FLTK, see above.)
#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#ifdef KAV_HAVE_PNG
#include <png.h>
#endif

#include "ui/fltk/fltk_dialog.h"
#include "ui/fltk/fltk_ui.h"
#include "ui/fltk/x11_desktop.h"

namespace kav::testing {

// Runs the steps once the event loop is running (inside the modal run that is about to start).
inline void Later(std::function<void()> steps, double seconds = 0.02) {
  Fl::add_timeout(
      seconds,
      [](void* data) {
        auto* f = static_cast<std::function<void()>*>(data);
        (*f)();
        delete f;
      },
      new std::function<void()>(std::move(steps)));
}

// Lets the windows map and paint.
inline void Settle(double seconds = 0.15) {
  Fl::flush();
  const double step = 0.01;
  for (double t = 0; t < seconds; t += step) Fl::wait(step);
  Fl::flush();
}

// Runs the steps once a dialog with this caption is the innermost running dialog (the tools open
// theirs after loading). A dialog that never comes fails the test, and whatever dialog is open
// then is ended, so that the run returns.
struct DialogWatch {
  ui::fltk::FltkUi* ui;
  std::string caption;
  std::function<void(ui::fltk::FltkDialog&)> steps;
  double left;

  static constexpr double kPoll = 0.05;
  static void Poll(void* data) {
    auto* watch = static_cast<DialogWatch*>(data);
    ui::fltk::FltkDialog* dialog = watch->ui->TopDialog();
    if (dialog && dialog->Caption() == watch->caption) {
      auto steps = std::move(watch->steps);
      delete watch;
      Settle();
      steps(*dialog);
      return;
    }
    watch->left -= kPoll;
    if (watch->left > 0) {
      Fl::repeat_timeout(kPoll, Poll, data);
      return;
    }
    ADD_FAILURE() << "no dialog \"" << watch->caption << "\"";
    if (dialog) dialog->End(0);
    delete watch;
  }
};

inline void WhenDialog(ui::fltk::FltkUi& ui, const std::string& caption,
                       std::function<void(ui::fltk::FltkDialog&)> steps, double seconds = 60) {
  Fl::add_timeout(DialogWatch::kPoll, DialogWatch::Poll,
                  new DialogWatch{&ui, caption, std::move(steps), seconds});
}

inline void SetPointer(Fl_Widget& w, int dx, int dy) {
  Fl_Window* win = w.top_window();
  Fl::e_x = w.x() + (dx < 0 ? w.w() / 2 : dx);
  Fl::e_y = w.y() + (dy < 0 ? w.h() / 2 : dy);
  Fl::e_x_root = win->x() + Fl::e_x;
  Fl::e_y_root = win->y() + Fl::e_y;
}

// A left click at (dx, dy) inside the widget (its middle for -1); clicks 1 makes it the second
// click of a double click.
inline void Click(Fl_Widget& w, int dx = -1, int dy = -1, int clicks = 0) {
  Fl_Window* win = w.top_window();
  SetPointer(w, dx, dy);
  Fl::e_keysym = FL_Button + 1;
  Fl::e_clicks = clicks;
  Fl::e_is_click = 1;
  Fl::e_state = FL_BUTTON1;
  Fl::handle(FL_MOVE, win);
  Fl::handle(FL_PUSH, win);
  Fl::e_state = 0;
  Fl::handle(FL_RELEASE, win);
}

// A key press as the system delivers it: to the window with the focus, then as a shortcut.
inline void Key(Fl_Window& window, int keysym, const std::string& text = {}, int state = 0) {
  static char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
  Fl::e_keysym = keysym;
  Fl::e_text = buffer;
  Fl::e_length = static_cast<int>(text.size());
  Fl::e_state = state;
  Fl::handle(FL_KEYBOARD, &window);
  Fl::e_state = 0;
}

inline void CloseBox(Fl_Window& window) { Fl::handle(FL_CLOSE, &window); }

// The window's pixels as RGB rows (XGetImage of the shown window).
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  int DistinctColours() const {
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
      colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return static_cast<int>(colours.size());
  }
};

// The window drawn into an image of its own, so that other windows on the screen (tests run in
// parallel on one display) cannot cover it.
inline Picture TakePicture(Fl_Window& window) {
  Settle();
  Picture p;
  p.w = window.w();
  p.h = window.h();
  Fl_Image_Surface surface(p.w, p.h);
  surface.set_current();
  fl_color(FL_WHITE);
  fl_rectf(0, 0, p.w, p.h);
  surface.draw(&window);
  Fl_RGB_Image* image = surface.image();
  Fl_Display_Device::display_device()->set_current();
  if (image && image->d() >= 3) {
    const auto* bits = reinterpret_cast<const unsigned char*>(image->data()[0]);
    const int depth = image->d();
    const int line = image->ld() ? image->ld() : p.w * depth;
    p.rgb.reserve(static_cast<std::size_t>(p.w) * p.h * 3);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        for (int c = 0; c < 3; ++c) p.rgb.push_back(bits[y * line + x * depth + c]);
  }
  delete image;
  return p;
}

// True when the tests can open windows. The pointer is parked in a corner of the screen: without
// a window manager (as under Xvfb) the keyboard focus follows the pointer, and windows of tests
// running beside each other would otherwise take it from one another.
inline bool PrepareDisplay() {
  if (!ui::fltk::DisplayOpens()) return false;
  fl_open_display();
  Window root = RootWindow(fl_display, fl_screen);
  XWarpPointer(fl_display, 0, root, 0, 0, 0, 0, DisplayWidth(fl_display, fl_screen) - 1,
               DisplayHeight(fl_display, fl_screen) - 1);
  XSync(fl_display, False);
  return true;
}

// Writes the picture as a PNG file; false when PNG support is not built in.
inline bool SavePng(const Picture& p, const std::filesystem::path& file) {
#ifdef KAV_HAVE_PNG
  std::filesystem::create_directories(file.parent_path());
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, p.w, p.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < p.h; ++y)
    png_write_row(png, const_cast<png_bytep>(&p.rgb[static_cast<std::size_t>(y) * p.w * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
#else
  (void)p;
  (void)file;
  return false;
#endif
}

// Where the pictures for the documentation go: KAV_SCREENSHOT_DIR, else docs/screenshots.
inline std::filesystem::path ScreenshotFolder() {
  const char* dir = std::getenv("KAV_SCREENSHOT_DIR");
  if (dir && *dir) return dir;
  return std::filesystem::path(KAV_SOURCE_DIR) / "docs" / "screenshots";
}

// The direct children of a window (or group) of a widget type, in order.
template <typename T>
std::vector<T*> ChildrenOf(Fl_Group& group) {
  std::vector<T*> found;
  for (int i = 0; i < group.children(); ++i)
    if (auto* w = dynamic_cast<T*>(group.child(i))) found.push_back(w);
  return found;
}

}  // namespace kav::testing

// X11's None would hide MessageIcon::None in the tests.
#ifdef None
#undef None
#endif
