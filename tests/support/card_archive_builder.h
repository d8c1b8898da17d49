// Builds small card archives (card.inf and the cardra files) for tests.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kav::testing {

struct SegmentText {
  std::string header;
  std::vector<std::string> lines;
};
using CardText = std::vector<SegmentText>;

// One card as the game writes it: T, then per segment n, the header and the n lines.
std::string CardFileText(const CardText& card);
// card.inf with the number of cards, and the cards 30 to a file in cardra.001, cardra.002, ...
void WriteCardArchive(const TempDir& dir, const std::vector<CardText>& cards);

}  // namespace kav::testing
