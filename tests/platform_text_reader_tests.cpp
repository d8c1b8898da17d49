/*
 * Holds TextReader and ParseDecimal to results written out by hand for short byte strings.
 * Table-driven tests give each case a fresh reader or conversion, then compare what successive
 * reads return. All reads of one reader move a shared position, so the order of calls inside a
 * test is part of what it checks. Further tests cover remembered positions, skipped lines and a
 * reader that was never given a text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/text_reader.h"

namespace kav::platform {
namespace {

using namespace std::string_literals;

struct LineCase {
  std::string bytes;
  std::vector<std::string> lines;  // every line read until the end
};

TEST(TextReaderLines, FollowTheGameConventions) {
  const std::vector<LineCase> cases = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},                  // last line without an end
      {"a\rb\r", {"a", "b"}},                  // CR alone ends a line
      {"a\nb\r\nc", {"a\nb", "c"}},            // a lone LF stays in the line
      {"a\r\n\nb\r\n", {"a", "\nb"}},          // only one LF is consumed after the CR
      {"a\r\n\r\n\r\nb", {"a", "", "", "b"}},  // empty lines
      {"a\r\nb\x1a"
       "c\r\n",
       {"a", "b"}},  // byte 26 ends the file
      {"\x1a"
       "abc",
       {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    TextReader r(c.bytes);
    std::vector<std::string> got;
    while (!r.AtEnd()) got.push_back(r.ReadLine());
    EXPECT_EQ(got, c.lines) << "bytes: " << c.bytes;
    EXPECT_EQ(r.ReadLine(), "");  // past the end
    EXPECT_EQ(r.ReadNumber(), 0);
  }
}

struct NumberCase {
  std::string bytes;
  std::vector<double> numbers;
  // Shows where the last number left the reader: its line end is consumed with it, so ReadLine
  // gives the following line and not an empty one.
  std::string rest;  // the line that follows the numbers
};

TEST(TextReaderNumbers, FollowTheGameConventions) {
  const std::vector<NumberCase> cases = {
      {"12\r\nnext", {12}, "next"},
      {"  12  \r\nnext", {12}, "next"},
      {"1,2,3\r\nnext", {1, 2, 3}, "next"},
      {"1 2\r\nnext", {1, 2}, "next"},
      {"\r\nnext", {0}, "next"},     // an empty line reads as 0 and is consumed
      {"abc\r\nnext", {0}, "next"},  // not a number
      {"12abc\r\nnext", {0}, "next"},
      {"-3.5\r\nnext", {-3.5}, "next"},
      {"1\t2\r\nnext", {12}, "next"},  // tabs are skipped, not collected
      {"7\r\n\r\nnext", {7, 0}, "next"},
      {"1e3\r\n", {1000}, ""},
      {"5\n\n,6\r\n", {5, 6}, ""},  // LFs skipped before the comma
  };
  for (const auto& c : cases) {
    TextReader r(c.bytes);
    // For "7\r\n\r\nnext" the first read takes 7 and its line end; the second meets an empty line,
    // gives 0 and takes that line end too.
    for (double expected : c.numbers) EXPECT_DOUBLE_EQ(r.ReadNumber(), expected) << c.bytes;
    EXPECT_EQ(r.ReadLine(), c.rest) << c.bytes;
  }
}

// Halves round away from zero (2.5 to 3, -2.5 to -3), and values beyond 32 bits stop at the
// nearest limit. The lowest int is written as a subtraction because 2147483648 does not fit an
// int.
TEST(TextReaderNumbers, IntegersRoundToNearestAndStayInRange) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"2.5", 3},
      {"-2.5", -3},
      {"2.4", 2},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
      {"", 0},
  };
  for (const auto& [text, expected] : cases) {
    TextReader r(text + "\r\n");
    EXPECT_EQ(r.ReadInt(), expected) << text;
  }
}

TEST(TextReaderNumbers, PlainIntegersConvertLikeAnyDecimal) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"+7", 7},
      {"-0", 0},
      {"007", 7},
      {"123456789012345", 123456789012345.0},
      {"1234567890123456789", 1234567890123456789.0},
      {"-", 0},
      {"+", 0},
      {"1-2", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(ParseDecimal(text), expected) << text;
}

TEST(TextReaderLines, ViewsReadTheSameLines) {
  TextReader r("one\r\ntwo\rthree");
  EXPECT_EQ(r.ReadLineView(), "one");
  EXPECT_EQ(r.ReadLine(), "two");
  EXPECT_EQ(r.ReadLineView(), "three");
  EXPECT_EQ(r.ReadLineView(), "");
}

TEST(TextReaderPositions, SeekReturnsToARememberedLine) {
  TextReader r("first\r\nsecond\r\nthird\r\n");
  r.ReadLine();
  const auto pos = r.Position();
  // Five letters plus CR and LF put the second line at byte 7.
  EXPECT_EQ(pos, 7u);
  r.ReadLine();
  r.ReadLine();
  r.Seek(pos);
  EXPECT_EQ(r.ReadLine(), "second");
  // The text has only 22 bytes; a place past them counts as the end.
  r.Seek(1000);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.ReadLine(), "");
}

TEST(TextReaderPositions, ClosedReaderGivesEmptyValues) {
  TextReader r;
  EXPECT_FALSE(r.IsOpen());
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.ReadLine(), "");
  EXPECT_EQ(r.ReadInt(), 0);
}

// The lone LF does not end a line, so "b\nc" is the second line skipped and "d" comes next.
TEST(TextReaderLines, SkipLinesConsumesWholeLines) {
  TextReader r("a\r\nb\nc\r\nd\r\n");
  r.SkipLines(2);
  EXPECT_EQ(r.ReadLine(), "d");
}

}  // namespace
}  // namespace kav::platform
