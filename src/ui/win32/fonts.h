// Fonts made from a face name and a point size, as the windows name them ("Courier New", 9).
#pragma once

#include <windows.h>

#include <string>

namespace kav::ui::win32 {

// The logical height for a point size on a screen of dpi vertical dots per inch:
// -(points x dpi) / 72, truncated toward zero (negative: the character height, not the cell).
inline int FontHeight(int points, int dpi) { return -(points * dpi) / 72; }

// Normal weight, not italic, underlined or struck out, fixed pitch where the face is missing,
// for a window of dpi dots per inch; the caller deletes it.
HFONT CreatePointFont(const std::string& face, int points, int dpi);

}  // namespace kav::ui::win32
