/*
 * Computes each leading count from the text it precedes, so a test supplies headers and lines but
 * no numbers.
 */
#include "support/card_archive_builder.h"

#include "database/card_archive.h"

namespace kav::testing {

std::string CardFileText(const CardText& card) {
  std::size_t total = 0;
  std::string body;
  for (const SegmentText& segment : card) {
    // The 2 covers the segment's own count and header lines: one segment of 3 lines makes the card
    // start with 5.
    total += segment.lines.size() + 2;
    body += std::to_string(segment.lines.size()) + "\r\n" + segment.header + "\r\n";
    for (const std::string& line : segment.lines) body += line + "\r\n";
  }
  return std::to_string(total) + "\r\n" + body;
}

void WriteCardArchive(const TempDir& dir, const std::vector<CardText>& cards) {
  dir.Write("card.inf", std::to_string(cards.size()) + "\r\n");
  std::string file;
  for (std::size_t c = 1; c <= cards.size(); ++c) {
    file += CardFileText(cards[c - 1]);
    // With 30 cards per file, 31 cards are written at c = 30 and c = 31.
    if (c % database::kCardsPerFile == 0 || c == cards.size()) {
      dir.Write(database::CardFileName(static_cast<int>(c)), file);
      file.clear();
    }
  }
}

}  // namespace kav::testing
