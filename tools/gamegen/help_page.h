// The plugin's help page (docs/readmewc.htm, built in), which a game's plugin folder holds.
#pragma once

#include <string_view>

namespace kav::gamegen {

extern const std::string_view kHelpPage;

}  // namespace kav::gamegen
