// The reader's fast paths (skipping lines eight bytes at a time, plain integers read directly)
// must give exactly what the general reads give, on any bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
  for (int round = 0; round < 6000; ++round) {
    // Short texts, and long ones that the skip crosses in blocks of many bytes.
    const bool longText = round % 2 == 1;
    const std::string text = RandomText(gen, gen() % (longText ? 700 : 90));
    const int count = static_cast<int>(gen() % (longText ? 120 : 12));
    TextReader skipped(text), read(text);
    skipped.Seek(gen() % 5);
    read.Seek(skipped.Position());
    skipped.SkipLines(count);
    for (int i = 0; i < count; ++i) read.ReadLine();
    ASSERT_EQ(skipped.Position(), read.Position()) << round;
    ASSERT_EQ(skipped.ReadLine(), read.ReadLine()) << round;
  }
}

TEST(TextReaderFastPaths, SkippingNumbersEqualsReadingThem) {
  std::mt19937 gen(13);
  for (int round = 0; round < 6000; ++round) {
    // Mostly lines of comma-separated fields (the points files' number lines), some of them
    // with blanks, tabs, LFs or too few or many commas, which must be read field by field.
    std::string text;
    const int fields = 1 + static_cast<int>(gen() % 7);
    for (int f = 0; f < fields; ++f) {
      if (f > 0) text.push_back(gen() % 9 == 0 ? ' ' : ',');
      text += RandomText(gen, gen() % 4);
    }
    if (gen() % 2 == 0) text += "\r\n";
    text += RandomText(gen, gen() % 12);
    const int count = 1 + static_cast<int>(gen() % 7);
    TextReader skipped(text), read(text);
    skipped.SkipNumbers(count);
    for (int i = 0; i < count; ++i) read.ReadNumber();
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

// The number read as the game's convention words it, byte by byte, from `pos` of `text`.
double NumberReadByTheRule(const std::string& text, std::size_t& pos) {
  std::size_t end = text.find('\x1a');
  if (end == std::string::npos) end = text.size();
  if (pos >= end) return 0;
  while (pos < end && text[pos] == ' ') ++pos;
  std::string collected;
  for (; pos < end && text[pos] != ' ' && text[pos] != ',' && text[pos] != '\r'; ++pos)
    if (text[pos] != '\t' && text[pos] != '\n') collected.push_back(text[pos]);
  while (pos < end && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n')) ++pos;
  if (pos < end && text[pos] == ',') {
    ++pos;
  } else if (pos < end && text[pos] == '\r') {
    ++pos;
    if (pos < end && text[pos] == '\n') ++pos;
  }
  return ParseDecimal(collected);
}

TEST(TextReaderFastPaths, NumbersEqualTheRule) {
  std::mt19937 gen(13);
  for (int round = 0; round < 5000; ++round) {
    const std::string text = RandomText(gen, gen() % 30);
    TextReader reader(text);
    std::size_t pos = 0;
    for (int k = 0; k < 4; ++k) {
      const double expected = NumberReadByTheRule(text, pos);
      const double got = reader.ReadNumber();
      ASSERT_EQ(got, expected) << round;
      ASSERT_EQ(std::signbit(got), std::signbit(expected)) << round;
      ASSERT_EQ(reader.Position(), pos) << round;
    }
  }
}

TEST(TextReaderFastPaths, DecimalsEqualTheLibraryConversion) {
  std::mt19937 gen(5);
  static const char kBytes[] = "0123456789012345678901234567890123456789.-+e";
  std::uniform_int_distribution<int> pick(0, sizeof kBytes - 2);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (std::size_t i = 0, size = gen() % 20; i < size; ++i) text.push_back(kBytes[pick(gen)]);
    if (round % 2 == 0) text.erase(std::remove(text.begin(), text.end(), 'e'), text.end());
    char* end = nullptr;
    const double library = std::strtod(text.c_str(), &end);
    const bool whole = !text.empty() && end == text.c_str() + text.size() &&
                       text.find_first_of("0123456789") != std::string::npos;
    const double got = ParseDecimal(text);
    // Not a number as a whole, or beyond the doubles: the general path decides (tested elsewhere).
    if (!whole || !std::isfinite(library)) continue;
    ASSERT_EQ(std::signbit(got), std::signbit(library)) << text;
    ASSERT_EQ(got, library) << text;
  }
  for (const char* text : {"2558.5", "0.1", "-0.0", "123456789012345", "12345678901234.5",
                           "1234567890123456", "0.000000000000001", ".5", "5.", "+7.25"})
    EXPECT_EQ(ParseDecimal(text), std::strtod(text, nullptr)) << text;
}

}  // namespace
}  // namespace kav::platform
