#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text_find.h"

namespace kav::platform {
namespace {

// The finds of result text patterns anchor on the first byte after the leading blanks; they
// must find exactly the first occurrence that a plain find gives, from any place on, also where
// blanks run together or the text starts with the pattern's rest.
TEST(TextFind, GivesWhatFindGives) {
  const std::vector<std::string> needles = {" pinned ", "  x ",   " ",   "  ", "x",
                                            "",         " when ", "   ", " a", "ab "};
  const std::vector<std::string> texts = {
      "",        " ",    "pinned ",   "A pinned B", "A  pinned B", "A pinned",
      "  x ",    " x ",  "a  x  x b", "   x ",      "x",           " when when ",
      "wh when", " a a", "  a",       "ab ab ",     "A    B"};
  for (const std::string& text : texts)
    for (const std::string& needle : needles) {
      EXPECT_EQ(FindText(text, needle), text.find(needle))
          << "'" << needle << "' in '" << text << "'";
      for (std::size_t from : {1, 2, 5, 40})
        EXPECT_EQ(FindText(text, needle, from), text.find(needle, from))
            << "'" << needle << "' in '" << text << "' from " << from;
    }

  // Random texts of blanks and two letters, where blank runs of every length meet the needles.
  std::mt19937 random(7);
  const std::string alphabet = "  xa";
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 24, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string needle(1 + random() % 4, ' ');
    for (char& c : needle) c = alphabet[random() % alphabet.size()];
    ASSERT_EQ(FindText(text, needle), text.find(needle))
        << "'" << needle << "' in '" << text << "'";
    const std::size_t from = random() % 6;
    ASSERT_EQ(FindText(text, needle, from), text.find(needle, from))
        << "'" << needle << "' in '" << text << "' from " << from;
  }
}

// Patterns of every length up to twenty bytes and, every other round, past the length searched
// by the prefix table, taken from the text and changed at one byte or none, so that the compare
// after each first byte found fails at every place of the pattern.
TEST(TextFind, LongerPatternsGiveWhatFindGives) {
  std::mt19937 random(9);
  const std::string alphabet = "ab x";
  for (int round = 0; round < 4000; ++round) {
    std::string text(random() % 200, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    if (text.empty()) continue;
    const std::size_t start = random() % text.size();
    std::string pattern = text.substr(start, 1 + random() % (round % 2 == 0 ? 20 : 120));
    if (random() % 2 == 0) pattern[random() % pattern.size()] = alphabet[random() % 4];
    const std::size_t from = random() % 3 == 0 ? random() % (text.size() + 2) : 0;
    ASSERT_EQ(FindText(text, pattern, from), text.find(pattern, from))
        << "'" << pattern << "' in '" << text << "' from " << from;
  }
}

}  // namespace
}  // namespace kav::platform
