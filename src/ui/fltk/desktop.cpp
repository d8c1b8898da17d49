// The desktop backend's entry: present when the executable is built with FLTK.
#include "ui/desktop.h"

#include "ui/fltk/fltk_ui.h"
#include "ui/fltk/x11_desktop.h"

namespace kav::ui {

bool DesktopAvailable() { return fltk::DisplayOpens(); }

std::unique_ptr<Ui> MakeDesktopUi(platform::FileSystem& fs) {
  if (!DesktopAvailable()) return nullptr;
  return std::make_unique<fltk::FltkUi>(fs);
}

}  // namespace kav::ui
