// The desktop user interface, present when the executable is built with a toolkit backend.
#pragma once

#include <memory>

#include "platform/file_system.h"
#include "ui/ui.h"

namespace kav::ui {

// True when a display can be opened.
bool DesktopAvailable();
// The desktop backend; null when the executable has none.
std::unique_ptr<Ui> MakeDesktopUi(platform::FileSystem& fs);

}  // namespace kav::ui
