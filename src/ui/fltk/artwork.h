// The program's own pictures, drawn in code: the window icons (resource 103, the Ranklet's
// podium, and 111, the Chronix's record book) and the shapes behind the message box symbols.
#pragma once

#include <FL/Fl_RGB_Image.H>

#include <map>
#include <memory>

#include "ui/dialog.h"

namespace kav::ui::fltk {

// Icon resource numbers of the executable.
inline constexpr int kRankletIcon = 103;
inline constexpr int kChronixIcon = 111;

class Artwork {
 public:
  // The window icon of a resource number (null for 0 or an unknown number), size x size pixels.
  const Fl_RGB_Image* Icon(int resource, int size = 32);
  // The round or triangular shape of a message box symbol, size x size pixels; null for None.
  const Fl_RGB_Image* MessageShape(MessageIcon icon, int size);

 private:
  std::map<std::pair<int, int>, std::unique_ptr<Fl_RGB_Image>> images_;
};

// The glyph drawn on a message box shape ("!", "i" or "?").
const char* MessageGlyph(MessageIcon icon);

}  // namespace kav::ui::fltk
