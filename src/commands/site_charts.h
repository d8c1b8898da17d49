// The site's two charts: a title's reigns along the card axis, one row per holder, and a
// wrestler's form, wins minus losses over the cards.
#pragma once

#include <string>
#include <vector>

namespace kav::commands {

struct TimelineReign {
  std::string holder;  // UTF-8
  int start = 0;       // the card it was won at
  int cards = 0;       // its length
  bool current = false;
  std::string tooltip;  // UTF-8
};

std::string ReignTimelineSvg(const std::vector<TimelineReign>& reigns, int cardCount,
                             const std::string& title);

struct FormPoint {
  int card = 0;
  int value = 0;  // wins minus losses after the matches of this card
};

std::string FormChartSvg(const std::vector<FormPoint>& points, int cardCount,
                         const std::string& wrestler);

}  // namespace kav::commands
