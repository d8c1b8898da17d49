// The desktop backend of the Windows executable: the Windows API dialogs.
#include "ui/desktop.h"

#include "ui/win32/windows_ui.h"

namespace kav::ui {

bool DesktopAvailable() { return true; }

std::unique_ptr<Ui> MakeDesktopUi(platform::FileSystem&) {
  win32::InitialiseCommonControls();
  return std::make_unique<win32::WindowsUi>();
}

}  // namespace kav::ui
