// The site's two charts.
#include "commands/site_charts.h"

#include <algorithm>
#include <map>

#include "commands/svg_writer.h"

namespace kav::commands {

namespace {

// Turns lists of reigns or form points into complete SVG strings. Both chart functions lay out
// fixed margins, define small lambdas that map cards and values to pixels, and send the shapes to
// an SvgWriter whose text they return. Shapes drawn later cover earlier ones, so bands and grid
// lines go first and the data last. Nothing is kept between calls.
constexpr int kWidth = 960;

// A label cut to max characters (UTF-8 aware), with an ellipsis when it was cut.
std::string Shortened(const std::string& text, std::size_t max) {
  std::size_t chars = 0, i = 0;
  for (; i < text.size(); ++i) {
    // Continuation bytes (10xxxxxx) are not counted, so a cut falls on the first byte of a
    // character and never splits one.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // The test sees the count before this character: with max 27, a text of 27 characters stays
    // whole, and one of 28 keeps 27 plus the ellipsis.
    if (chars++ == max) return text.substr(0, i) + "\u2026";
  }
  return text;
}

std::string Signed(int n) { return n > 0 ? "+" + std::to_string(n) : std::to_string(n); }

}  // namespace

std::string ReignTimelineSvg(const std::vector<TimelineReign>& reigns, int cardCount,
                             const std::string& title) {
  constexpr int kLeft = 210, kRight = 20, kTop = 8, kRow = 22, kAxis = 42;
  std::vector<std::string> holders;
  std::map<std::string, int> rowOf;
  // Rows follow the order in which holders first appear; emplace fails for a known holder, so
  // repeated reigns share one row.
  for (const auto& r : reigns)
    if (rowOf.emplace(r.holder, static_cast<int>(holders.size())).second)
      holders.push_back(r.holder);
  // An empty list still gets one row, which gives the note below its place.
  const int rows = std::max<int>(1, static_cast<int>(holders.size()));
  const int height = kTop + rows * kRow + kAxis;
  SvgWriter svg(kWidth, height, "Reigns of " + title + " along the cards");
  const int last = std::max(1, cardCount);
  const double plot = kWidth - kLeft - kRight;
  // Card 1 is at the left edge and last + 1 at the right, so a reign that includes the last card
  // has its full width. With 100 cards, card 51 lands at 210 + 50 / 100 * 730 = 575.
  auto x = [&](double card) { return kLeft + (card - 1) / last * plot; };

  for (int r = 0; r < rows; ++r)
    if (r % 2 == 1) svg.Rect(0, kTop + r * kRow, kWidth, kRow, "band");
  const int step = TickStep(last, 8);
  const double axisY = kTop + rows * kRow;
  for (int card = 1; card <= last + 1; card += (card == 1 ? step - 1 : step)) {
    svg.Line(x(card), kTop, x(card), axisY + 4, "grid");
    svg.Text(x(card), axisY + 18, std::to_string(card), "tick", "middle");
  }
  svg.Line(kLeft, axisY, kWidth - kRight, axisY, "axis");
  svg.Text(kWidth - kRight, axisY + 36, "card", "caption", "end");
  if (reigns.empty())
    svg.Text(kLeft + plot / 2, kTop + kRow * 0.7, "No title changes in the card archive", "note",
             "middle");
  for (std::size_t i = 0; i < holders.size(); ++i)
    svg.Text(kLeft - 8, kTop + static_cast<double>(i) * kRow + kRow * 0.68,
             Shortened(holders[i], 27), "label", "end");
  for (const auto& r : reigns) {
    // A negative length counts as zero; the minimum width of 3 below keeps such a bar visible.
    const double x0 = x(r.start), x1 = x(r.start + std::max(r.cards, 0));
    svg.Rect(x0, kTop + rowOf[r.holder] * kRow + 4, std::max(3.0, x1 - x0), kRow - 8,
             r.current ? "bar current" : "bar", r.tooltip);
  }
  return svg.Finish();
}

std::string FormChartSvg(const std::vector<FormPoint>& points, int cardCount,
                         const std::string& wrestler) {
  constexpr int kHeight = 240, kLeft = 56, kRight = 70, kTop = 14, kBottom = 42;
  SvgWriter svg(kWidth, kHeight, "Form of " + wrestler + ": wins minus losses over the cards");
  // Starting from 0 keeps the zero line in range and leaves peak at 0 for a form that never rises
  // above it.
  int low = 0, high = 0, peak = 0, peakCard = 0;
  for (const auto& p : points) {
    low = std::min(low, p.value);
    // The strict comparison keeps the earliest card when the highest value is reached again.
    if (p.value > high) {
      high = p.value;
      peak = p.value;
      peakCard = p.card;
    }
  }
  // Room above and below the line, so that it never runs along the frame or the axis.
  const int pad = std::max(1, (high - low) / 12);
  // With a pad of at least 1 on both sides, high - low is at least 2 and y never divides by zero.
  high += pad;
  low -= pad;
  const int last = std::max(1, cardCount);
  const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  // Here the last card itself sits on the right edge, unlike in the timeline; the inner max covers
  // a single card.
  auto x = [&](double card) { return kLeft + (card - 1) / std::max(1, last - 1) * plotW; };
  auto y = [&](double v) { return kTop + (high - v) / (high - low) * plotH; };

  const int yStep = TickStep(high - low, 5);
  // Integer division truncates towards zero and low is negative by now, so low -13 with step 5
  // starts at -10, and 0 is among the ticks.
  for (int v = (low / yStep) * yStep; v <= high; v += yStep) {
    if (v < low) continue;
    svg.Line(kLeft, y(v), kWidth - kRight, y(v), v == 0 ? "zero" : "grid");
    svg.Text(kLeft - 6, y(v) + 4, Signed(v), "tick", "end");
  }
  const int xStep = TickStep(last, 8);
  for (int card = 1; card <= last; card += (card == 1 ? xStep - 1 : xStep)) {
    svg.Line(x(card), kHeight - kBottom, x(card), kHeight - kBottom + 4, "axis");
    svg.Text(x(card), kHeight - kBottom + 18, std::to_string(card), "tick", "middle");
  }
  svg.Line(kLeft, kHeight - kBottom, kWidth - kRight, kHeight - kBottom, "axis");
  svg.Text(kWidth - kRight, kHeight - 6, "card", "caption", "end");
  // This must return before points.front() below, which needs at least one point.
  if (points.empty()) {
    svg.Text(kLeft + plotW / 2, kTop + plotH / 2, "No matches in the card archive", "note",
             "middle");
    return svg.Finish();
  }
  std::vector<std::pair<double, double>> line{{x(points.front().card), y(0)}};
  int previous = 0;
  // Two corners per point make a staircase: the old value holds up to the card, then jumps. Points
  // must come in card order, or the line runs backwards.
  for (const auto& p : points) {
    line.emplace_back(x(p.card), y(previous));
    line.emplace_back(x(p.card), y(p.value));
    previous = p.value;
  }
  line.emplace_back(x(last), y(previous));
  svg.Polyline(line, "form");
  svg.Text(x(last) + 6, y(previous) + 4, "now " + Signed(previous), "value");
  // When the form stands at its peak, the "now" label already shows that value.
  if (peak > 0 && peak != previous)
    svg.Text(x(peakCard), y(peak) - 5, "peak " + Signed(peak), "value", "middle");
  return svg.Finish();
}

}  // namespace kav::commands
