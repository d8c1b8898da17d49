// The program's own pictures, drawn in code.
#include "ui/fltk/artwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

// X11's None macro (from FLTK's drawing header) would hide MessageIcon::None.
#ifdef None
#undef None
#endif

namespace kav::ui::fltk {

namespace {

// Paints the window icons and message box shapes at the requested pixel size. Shape functions such
// as RoundRect and Star describe areas in a 32 x 32 space, and Canvas::Fill turns an area and a
// colour function into blended pixels. Later fills cover earlier ones, so the order of calls in
// the drawing functions matters; outlines come from laying a smaller shape over a larger one.
// Artwork draws each picture on its first request and keeps it in images_ for later ones.
struct Rgb {
  double r, g, b;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0xF2C230 gives 242/255, 194/255 and 48/255.
constexpr Rgb Hex(unsigned v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

struct Point {
  double x, y;
};

// A small painter in a 32 x 32 design space: each shape is a coverage test, sampled 4 x 4 times
// per pixel so that edges come out smooth at any size.
class Canvas {
 public:
  explicit Canvas(int size) : size_(size), rgba_(static_cast<std::size_t>(size) * size * 4, 0) {}

  using Inside = std::function<bool(double, double)>;
  using Shade = std::function<Rgb(double, double)>;

  // The share of the 16 sample points that fall inside becomes the pixel's opacity: 4 hits give
  // 0.25. The colour is taken once, at the pixel's centre. At size 16 a unit is 2, so pixel 0 is
  // sampled at 0.25, 0.75, 1.25 and 1.75 on each axis.
  void Fill(const Inside& inside, const Shade& shade) {
    constexpr int kSamples = 4;
    const double unit = 32.0 / size_;
    for (int py = 0; py < size_; ++py) {
      for (int px = 0; px < size_; ++px) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx)
            if (inside((px + (sx + 0.5) / kSamples) * unit, (py + (sy + 0.5) / kSamples) * unit))
              ++hits;
        if (!hits) continue;
        const double cover = hits / double(kSamples * kSamples);
        const Rgb c = shade((px + 0.5) * unit, (py + 0.5) * unit);
        Blend(px, py, c, cover);
      }
    }
  }
  void Fill(const Inside& inside, Rgb colour) {
    Fill(inside, [colour](double, double) { return colour; });
  }

  Fl_RGB_Image* Image() const {
    auto* bits = new uchar[rgba_.size()];
    for (std::size_t i = 0; i < rgba_.size(); ++i)
      bits[i] = static_cast<uchar>(std::lround(std::clamp(rgba_[i], 0.0, 1.0) * 255));
    auto* image = new Fl_RGB_Image(bits, size_, size_, 4);
    // Makes the FLTK image own bits and free them with itself; without it the array would leak.
    // The image itself belongs to the caller.
    image->alloc_array = 1;
    return image;
  }

 private:
  // Lays a colour over the pixel, with colours stored unmultiplied by alpha, hence the division by
  // the resulting alpha. White at 0.5 over black at 0.5 gives alpha 0.75 and channels of 0.5 /
  // 0.75, about 0.67.
  void Blend(int x, int y, Rgb c, double alpha) {
    double* p = &rgba_[(static_cast<std::size_t>(y) * size_ + x) * 4];
    const double a = alpha + p[3] * (1 - alpha);
    if (a <= 0) return;
    p[0] = (c.r * alpha + p[0] * p[3] * (1 - alpha)) / a;
    p[1] = (c.g * alpha + p[1] * p[3] * (1 - alpha)) / a;
    p[2] = (c.b * alpha + p[2] * p[3] * (1 - alpha)) / a;
    p[3] = a;
  }

  int size_;
  std::vector<double> rgba_;
};

// Measures the distance to the nearest point of the rectangle shrunk by r, which rounds only the
// corners. r may be at most half the shorter side, or the clamp bounds would cross.
Canvas::Inside RoundRect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const double cx = std::clamp(x, x0 + r, x1 - r);
    const double cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

Canvas::Inside Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Canvas::Inside Polygon(std::vector<Point> points) {
  return [points = std::move(points)](double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Point& a = points[i];
      const Point& b = points[j];
      // Each edge crossed by a ray from the point towards larger x flips the result, so an odd
      // count means inside. The first test also skips horizontal edges, which would divide by
      // zero.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
}

// Finds the closest point on the segment and compares squared distances with half the width.
// Clamping t gives round ends. The two points must differ, as the squared length is a divisor.
Canvas::Inside Stroke(Point a, Point b, double width) {
  return [=](double x, double y) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
    return ex * ex + ey * ey <= width * width / 4;
  };
}

std::vector<Point> Star(double cx, double cy, double outer, double inner) {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up, as y grows downwards, and moves 36 degrees a step, with outer tips at
    // even i and inner corners at odd i.
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const double r = (i % 2) ? inner : outer;
    points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return points;
}

// Colours above y0 stay top and those below y1 stay bottom; between 1 and 13, y = 7 gives the even
// mix. y0 and y1 must differ.
Canvas::Shade Vertical(Rgb top, Rgb bottom, double y0, double y1) {
  return [=](double, double y) {
    const double t = std::clamp((y - y0) / (y1 - y0), 0.0, 1.0);
    return Rgb{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
               top.b + (bottom.b - top.b) * t};
  };
}

// The Ranklet: a podium of three blocks under a gold star.
Fl_RGB_Image* DrawRankletIcon(int size) {
  Canvas c(size);
  const Rgb outline = Hex(0x1B3A63);
  // Each block is left, right and top. All end at 30.5, so the middle one, with the smallest top,
  // stands highest.
  const std::array<std::array<double, 3>, 3> blocks = {
      {{1.5, 11.5, 19}, {10.5, 21.5, 14}, {20.5, 30.5, 22}}};
  const std::array<Rgb, 3> medals = {Hex(0xC9CFD6), Hex(0xF2C230), Hex(0xCD7F32)};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto [x0, x1, top] = blocks[i];
    c.Fill(RoundRect(x0, top, x1, 30.5, 1.5), outline);
    c.Fill(RoundRect(x0 + 1, top + 1, x1 - 1, 29.5, 0.8),
           Vertical(Hex(0x4F8FDA), Hex(0x2C5F9E), top, 30));
    c.Fill(RoundRect(x0 + 1, top + 1, x1 - 1, top + 4, 0.8), medals[i]);
  }
  c.Fill(Polygon(Star(16, 7.2, 7.4, 3.1)), Hex(0x9A6B00));
  c.Fill(Polygon(Star(16, 7.2, 6.0, 2.5)), Vertical(Hex(0xFFE27A), Hex(0xF0A800), 1, 13));
  return c.Image();
}

// The Chronix: a red record book with a gold band and a clock.
Fl_RGB_Image* DrawChronixIcon(int size) {
  Canvas c(size);
  c.Fill(RoundRect(6, 2.5, 28, 29.5, 2), Hex(0xEDE6D3));      // page edges
  // Covers the page colour except for a strip at the right, from x 26 to 28.
  c.Fill(RoundRect(3.5, 1.5, 26, 30.5, 2.2), Hex(0x5E1010));  // cover outline
  c.Fill(RoundRect(4.5, 2.5, 25, 29.5, 1.6), Vertical(Hex(0xC43A3A), Hex(0x8E1B1B), 2, 30));
  c.Fill(RoundRect(4.5, 2.5, 8.5, 29.5, 1.2), Hex(0x701515));  // spine
  c.Fill(RoundRect(9.5, 6.5, 23, 9.5, 0.6), Hex(0xF2C230));    // title band
  c.Fill(Circle(21.5, 21.5, 9.2), Hex(0x2B2B2B));
  c.Fill(Circle(21.5, 21.5, 7.8), Vertical(Hex(0xFFFFFF), Hex(0xDCE3EA), 14, 29));
  // Twelve hour marks, 30 degrees apart, between radius 5.7 and 6.8.
  for (int h = 0; h < 12; ++h) {
    const double a = h * M_PI / 6;
    const Point outer{21.5 + 6.8 * std::cos(a), 21.5 + 6.8 * std::sin(a)};
    const Point inner{21.5 + 5.7 * std::cos(a), 21.5 + 5.7 * std::sin(a)};
    c.Fill(Stroke(inner, outer, 0.9), Hex(0x555555));
  }
  // The longer hand points up and the shorter one right: three o'clock.
  c.Fill(Stroke({21.5, 21.5}, {21.5, 16.0}, 1.6), Hex(0x1B1B1B));
  c.Fill(Stroke({21.5, 21.5}, {25.6, 21.5}, 1.6), Hex(0x1B1B1B));
  c.Fill(Circle(21.5, 21.5, 1.2), Hex(0xC43A3A));
  return c.Image();
}

// Icons other than Warning share the blue disc; the sign on it is not drawn here but comes as text
// from MessageGlyph.
Fl_RGB_Image* DrawMessageShape(MessageIcon icon, int size) {
  Canvas c(size);
  if (icon == MessageIcon::Warning) {
    c.Fill(Polygon({{16, 1}, {31.5, 29.5}, {0.5, 29.5}}), Hex(0x8A6D00));
    c.Fill(Polygon({{16, 3.6}, {29.4, 28.3}, {2.6, 28.3}}),
           Vertical(Hex(0xFFE066), Hex(0xF5B800), 3, 28));
  } else {
    c.Fill(Circle(16, 16, 15.5), Hex(0x174A8C));
    c.Fill(Circle(16, 16, 14.5), Vertical(Hex(0x4C9BE8), Hex(0x1F63B8), 2, 30));
  }
  return c.Image();
}

}  // namespace

const Fl_RGB_Image* Artwork::Icon(int resource, int size) {
  // Checked before the lookup, because operator[] would add an empty slot for an unknown number.
  if (resource != kRankletIcon && resource != kChronixIcon) return nullptr;
  auto& slot = images_[{resource, size}];
  if (!slot) slot.reset(resource == kRankletIcon ? DrawRankletIcon(size) : DrawChronixIcon(size));
  return slot.get();
}

const Fl_RGB_Image* Artwork::MessageShape(MessageIcon icon, int size) {
  if (icon == MessageIcon::None) return nullptr;
  // Negative keys keep these shapes apart from the icons in the same map: Warning, enum value 1,
  // is stored under -2.
  auto& slot = images_[{-1 - static_cast<int>(icon), size}];
  if (!slot) slot.reset(DrawMessageShape(icon, size));
  return slot.get();
}

const char* MessageGlyph(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return "!";
    case MessageIcon::Information:
      return "i";
    case MessageIcon::Question:
      return "?";
    case MessageIcon::None:
      break;
  }
  return "";
}

}  // namespace kav::ui::fltk
