// The reader's fast paths (skipping lines eight bytes at a time, plain integers read directly)
// must give exactly what the general reads give, on any bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/text_reader.h"

namespace kav::platform {
namespace {

std::string RandomText(std::mt19937& gen, std::size_t size) {
  static const char kBytes[] = {'\r', '\n', '\r', '\n', ' ', ',', '\t', '-', '+', '.',
                                '0',  '1',  '7',  '9',  'a', 'e', 26,   '5', '3', '\r'};
  std::uniform_int_distribution<int> pick(0, sizeof kBytes - 1);
  std::string s;
  for (std::size_t i = 0; i < size; ++i) s.push_back(kBytes[pick(gen)]);
  return s;
}

TEST(TextReaderFastPaths, SkippingLinesEqualsReadingThem) {
  std::mt19937 gen(7);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(gen, gen() % 90);
    const int count = static_cast<int>(gen() % 12);
    TextReader skipped(text), read(text);
    skipped.Seek(gen() % 5);
    read.Seek(skipped.Position());
    skipped.SkipLines(count);
    for (int i = 0; i < count; ++i) read.ReadLine();
    ASSERT_EQ(skipped.Position(), read.Position()) << round;
    ASSERT_EQ(skipped.ReadLine(), read.ReadLine()) << round;
  }
}

TEST(TextReaderFastPaths, IntegersEqualTheRoundedNumberRead) {
  std::mt19937 gen(11);
  for (int round = 0; round < 5000; ++round) {
    const std::string text = RandomText(gen, gen() % 24);
    TextReader fast(text), general(text);
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(fast.ReadInt(), RoundToInt32(general.ReadNumber())) << round;
      ASSERT_EQ(fast.Position(), general.Position()) << round;
    }
  }
  for (const char* text :
       {"123456789\r\n", "1234567890\r\n", "-999999999,", "+5,", "-\r\n", "007"}) {
    TextReader fast(text), general(text);
    EXPECT_EQ(fast.ReadInt(), RoundToInt32(general.ReadNumber())) << text;
    EXPECT_EQ(fast.Position(), general.Position()) << text;
  }
}

}  // namespace
}  // namespace kav::platform
