// Dialog units become pixels the way the tools' layouts were drawn: a horizontal unit is a quarter
// of the dialog font's average character width and a vertical unit an eighth of its height, so
// every layout keeps its proportions whatever font and screen it meets.
#pragma once

#include "ui/dialog_template.h"

namespace kav::ui::fltk {

struct DialogMetrics {
  int fontSize = 12;     // pixels, the dialog font (FLTK's sans face)
  double charWidth = 7;  // average width of the dialog font's letters, pixels
  int charHeight = 15;   // line height of the dialog font, pixels
  double scale = 1.0;    // KAV_UI_SCALE

  int X(int du) const;  // horizontal dialog units to pixels
  int Y(int du) const;  // vertical dialog units to pixels
  // List view column widths are given in the pixels of the layout's own screen, whose dialog font
  // was 6 pixels wide per average character; they grow with ours.
  int ColumnPixels(int layoutPixels) const;
  // A point size (as the layouts name fonts) as an FLTK pixel size on this screen.
  int FontPixels(int points) const;
};

// The scale setting: KAV_UI_SCALE (for example 1.5 on a large screen), 1 when unset or not a
// number between 0.5 and 4.
double UiScaleSetting();
// Measures the dialog font once the display is open.
DialogMetrics MeasureDialogMetrics(double scale);

}  // namespace kav::ui::fltk
