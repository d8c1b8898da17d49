// Message boxes (the symbol, the text, the buttons with their default) and the input prompt, each
// run modally above the tool's windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/dialog.h"

namespace kav::ui::fltk {

class FltkUi;

Answer RunMessageBox(FltkUi& ui, const MessageBoxSpec& box, WindowHandle owner);
std::optional<std::string> RunPrompt(FltkUi& ui, std::string_view caption, std::string_view text,
                                     std::string_view defaultText, WindowHandle owner);

}  // namespace kav::ui::fltk
