// Fonts made from a face name and a point size, as the windows name them.
#include "ui/win32/fonts.h"

namespace kav::ui::win32 {

HFONT CreatePointFont(const std::string& face, int points, int dpi) {
  // The windows ask for "Courier New" where columns of text must line up: where that face is
  // missing, the font mapper is asked for another fixed-pitch one.
  return CreateFontA(FontHeight(points, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     FIXED_PITCH | FF_MODERN, face.c_str());
}

}  // namespace kav::ui::win32
