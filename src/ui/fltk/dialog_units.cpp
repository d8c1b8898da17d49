// Dialog units become pixels the way the tools' layouts were drawn.
#include "ui/fltk/dialog_units.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

#include <cmath>
#include <cstdlib>

namespace kav::ui::fltk {

namespace {
// The dialog font at scale 1: close to the 8-point face the layouts were made with.
constexpr int kDialogFontPixels = 12;
constexpr double kLayoutCharWidth = 6.0;
constexpr double kLayoutDotsPerInch = 96.0;
}  // namespace

int DialogMetrics::X(int du) const { return static_cast<int>(std::lround(du * charWidth / 4.0)); }

int DialogMetrics::Y(int du) const { return static_cast<int>(std::lround(du * charHeight / 8.0)); }

int DialogMetrics::ColumnPixels(int layoutPixels) const {
  return static_cast<int>(std::lround(layoutPixels * charWidth / kLayoutCharWidth));
}

int DialogMetrics::FontPixels(int points) const {
  // At scale 1, 9 points give 9 * 96 / 72 = 12 pixels.
  return static_cast<int>(std::lround(points * kLayoutDotsPerInch / 72.0 * scale));
}

double UiScaleSetting() {
  const char* text = std::getenv("KAV_UI_SCALE");
  if (!text || !*text) return 1.0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Writing the range test as a negation also turns away NaN, which strtod accepts as a number.
  if (end == text || !(value >= 0.5 && value <= 4.0)) return 1.0;
  return value;
}

DialogMetrics MeasureDialogMetrics(double scale) {
  DialogMetrics m;
  m.scale = scale;
  m.fontSize = static_cast<int>(std::lround(kDialogFontPixels * scale));
  fl_font(FL_HELVETICA, m.fontSize);
  m.charWidth = fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
  m.charHeight = fl_height();
  return m;
}

}  // namespace kav::ui::fltk
