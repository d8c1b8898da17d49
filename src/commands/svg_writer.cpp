// A small writer of SVG pictures for the site's bars, lines and labels.
#include "commands/svg_writer.h"

#include <cmath>

namespace kav::commands {

// Collects SVG markup in one growing string, out_, and offers the escaping and number helpers it
// needs. The constructor opens the svg element, each drawing call appends one finished element,
// and Finish returns the text with the closing tag. Labels, classes and tooltips are escaped on
// the way in, so callers pass plain UTF-8. Double quotes are escaped but apostrophes are not, so
// attributes must be written in double quotes.
void AppendXmlEscaped(std::string& out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '&' && c != '<' && c != '>' && c != '"') continue;
    out.append(text.data() + start, i - start);
    out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;";
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendXmlEscaped(out, text);
  return out;
}

std::string Coordinate(double value) {
  // Tenths as a whole number, written with one decimal where it is not zero.
  const long long tenths = std::llround(value * 10);
  std::string text = std::to_string(tenths / 10);
  // Division drops the sign between -1 and 0: -0.3 gives tenths -3 and a whole part of 0, so the
  // minus is put back here.
  if (tenths < 0 && tenths > -10) text = "-0";
  // The remainder is negative for negative values, hence llabs: -12.3 gives "-12" and then ".3".
  if (tenths % 10 != 0) text += "." + std::to_string(std::llabs(tenths % 10));
  return text == "-0" ? "0" : text;
}

SvgWriter::SvgWriter(int width, int height, std::string_view label) {
  out_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\" role=\"img\" aria-label=\"" + XmlEscape(label) + "\">";
}

// Must run while the element's start tag is still open, before the caller appends its closing
// bracket.
void SvgWriter::Class(std::string_view cls) {
  if (!cls.empty()) out_ += " class=\"" + XmlEscape(cls) + "\"";
}

void SvgWriter::Rect(double x, double y, double w, double h, std::string_view cls,
                     std::string_view tooltip) {
  out_ += "<rect x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" width=\"" + Coordinate(w) +
          "\" height=\"" + Coordinate(h) + "\"";
  Class(cls);
  if (tooltip.empty()) {
    out_ += "/>";
  } else {
    // The tooltip is a title child, which browsers show on hover, so the rect cannot close itself
    // here.
    out_ += "><title>" + XmlEscape(tooltip) + "</title></rect>";
  }
}

void SvgWriter::Line(double x1, double y1, double x2, double y2, std::string_view cls) {
  out_ += "<line x1=\"" + Coordinate(x1) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" +
          Coordinate(x2) + "\" y2=\"" + Coordinate(y2) + "\"";
  Class(cls);
  out_ += "/>";
}

void SvgWriter::Polyline(const std::vector<std::pair<double, double>>& points,
                         std::string_view cls) {
  out_ += "<polyline points=\"";
  for (std::size_t i = 0; i < points.size(); ++i)
    out_ += (i ? " " : "") + Coordinate(points[i].first) + "," + Coordinate(points[i].second);
  out_ += "\"";
  Class(cls);
  out_ += "/>";
}

void SvgWriter::Text(double x, double y, std::string_view text, std::string_view cls,
                     std::string_view anchor) {
  out_ += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\"";
  // "start" is the SVG default and needs no attribute.
  if (anchor != "start") out_ += " text-anchor=\"" + XmlEscape(anchor) + "\"";
  Class(cls);
  out_ += ">" + XmlEscape(text) + "</text>";
}

// The closing tag goes into the returned copy only; out_ itself stays open.
std::string SvgWriter::Finish() { return out_ + "</svg>"; }

// Picks the smallest 1, 2, 5 or 10 times a power of ten that is at least range / count, but never
// below 1. A range of 100 with count 8 gives raw 12.5 and power 10, so 10 is too small and 20 is
// returned.
int TickStep(double range, int count) {
  // The logarithm below needs a positive argument.
  if (range <= 0 || count <= 0) return 1;
  const double raw = range / count;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw) return std::max(1, static_cast<int>(factor * power));
  // Reached only if rounding in log10 or pow leaves even ten times the power just under raw.
  return std::max(1, static_cast<int>(10 * power));
}

}  // namespace kav::commands
