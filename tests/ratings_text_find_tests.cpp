#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ratings/text_find.h"

namespace kav::ratings {
namespace {

// The keyword finds of the scoring anchor on the first byte after the leading blanks; they must
// find exactly the first occurrence that a plain find gives, also where blanks run together or
// the text starts with the keyword's rest.
TEST(TextFind, GivesWhatFindGives) {
  const std::vector<std::string> needles = {" pinned ", "  x ",   " ",   "  ", "x",
                                            "",         " when ", "   ", " a", "ab "};
  const std::vector<std::string> texts = {
      "",        " ",    "pinned ",   "A pinned B", "A  pinned B", "A pinned",
      "  x ",    " x ",  "a  x  x b", "   x ",      "x",           " when when ",
      "wh when", " a a", "  a",       "ab ab ",     "A    B"};
  for (const std::string& text : texts)
    for (const std::string& needle : needles)
      EXPECT_EQ(FindText(text, needle), text.find(needle))
          << "'" << needle << "' in '" << text << "'";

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
  }
}

}  // namespace
}  // namespace kav::ratings
