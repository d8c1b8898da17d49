// What the fuzz targets of fuzz/ found, each kept as a case so that it stays fixed. The inputs
// are cut down to what shows the fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "ratings/card_archive.h"
#include "support/temp_dir.h"

namespace kav {
namespace {

using testing::TempDir;

// card.inf announcing 2^31 - 1 cards made the walk visit every one of them, opening a missing
// card file for every thirty: hours of work for an archive of two files. The walk now ends with
// the last card the last present file can hold; a missing file between present ones is still
// walked through, card by card.
TEST(FuzzFindings, AHugeCardCountEndsWithTheLastCardFile) {
  TempDir dir;
  dir.Write("card.inf", "2147483647\r\n");
  dir.Write("cardra.001", "3\r\n1\r\nFirst\r\nA pinned B.\r\n");
  dir.Write("CARDRA.003", "3\r\n1\r\nSixty-first\r\nC pinned D.\r\n");
  dir.Write("cardra.4", "3\r\n1\r\nNever\r\nnot a card file name\r\n");
  platform::FileSystem fs(dir.Path());
  ratings::CardArchiveReader archive(fs);
  EXPECT_EQ(archive.CardCount(), 2147483647);
  std::vector<int> cards;
  std::vector<std::string> headers;
  archive.Walk([&](const ratings::CardSegment& s) { headers.push_back(s.header); },
               [&](int c) { cards.push_back(c); });
  EXPECT_EQ(headers, (std::vector<std::string>{"First", "Sixty-first"}));
  ASSERT_EQ(cards.size(), 90u);
  EXPECT_EQ(cards.back(), 90);
}

TEST(FuzzFindings, ACardCountBelowTheFilesStillEndsTheWalk) {
  TempDir dir;
  dir.Write("card.inf", "1\r\n");
  dir.Write("cardra.001", "3\r\n1\r\nFirst\r\nA pinned B.\r\n3\r\n1\r\nSecond\r\nx.\r\n");
  dir.Write("cardra.002", "3\r\n1\r\nLater\r\nx.\r\n");
  platform::FileSystem fs(dir.Path());
  ratings::CardArchiveReader archive(fs);
  int cards = 0;
  archive.Walk([](const ratings::CardSegment&) {}, [&](int) { ++cards; });
  EXPECT_EQ(cards, 1);
}

}  // namespace
}  // namespace kav
