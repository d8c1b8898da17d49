// A small writer of SVG pictures for bars, lines and labels, inline in the site's pages and
// styled by its stylesheet through class names.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kav::commands {

// Text with the XML special characters escaped (&, <, >, ").
std::string XmlEscape(std::string_view text);
void AppendXmlEscaped(std::string& out, std::string_view text);
// A coordinate with at most one decimal and no trailing zero: 12, 12.5, -3.
std::string Coordinate(double value);

class SvgWriter {
 public:
  // label: what the picture shows, for readers that cannot see it.
  SvgWriter(int width, int height, std::string_view label);

  void Rect(double x, double y, double w, double h, std::string_view cls,
            std::string_view tooltip = {});
  void Line(double x1, double y1, double x2, double y2, std::string_view cls);
  void Polyline(const std::vector<std::pair<double, double>>& points, std::string_view cls);
  // anchor: "start", "middle" or "end".
  void Text(double x, double y, std::string_view text, std::string_view cls,
            std::string_view anchor = "start");

  // The whole picture as one <svg> element.
  std::string Finish();

 private:
  void Class(std::string_view cls);
  std::string out_;
};

// Steps for the ticks of an axis over range: 1, 2 or 5 times a power of ten, about count ticks.
int TickStep(double range, int count);

}  // namespace kav::commands
