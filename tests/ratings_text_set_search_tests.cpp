/*
 * Checks a search for several texts at once against std::string::find run for each text in turn,
 * first on random strings and then on result sentences. Both sides get the same texts and input,
 * so they must agree every time. Empty texts are added too and must not count as found.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ratings/text_set_search.h"

namespace kav::ratings {
namespace {

// find succeeds at position 0 for an empty text, so without the empty test one such text would
// make every input a match.
bool AnyByFind(const std::vector<std::string>& texts, const std::string& bytes) {
  for (const std::string& t : texts)
    if (!t.empty() && bytes.find(t) != std::string::npos) return true;
  return false;
}

TEST(TextSetSearch, AgreesWithFindingEachText) {
  // Few letters, so that texts occur often, at every offset and overlapping each other.
  std::mt19937 random(7);
  auto text = [&](std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s.push_back("ab \r"[random() % 4]);
    return s;
  };
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> texts;
    TextSetSearch search;
    const int count = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < count; ++k) {
      texts.push_back(text(random() % 9));  // empty ones too
      search.Add(texts.back());
    }
    for (int b = 0; b < 20; ++b) {
      const std::string bytes = text(random() % 40);
      const bool expected = AnyByFind(texts, bytes);
      found += expected;
      ASSERT_EQ(search.AnyIn(bytes), expected) << round << " '" << bytes << "'";
    }
  }
  // 400 rounds of 20 inputs give 8000 comparisons; the two bounds make sure that both answers
  // occur often enough to be tested.
  EXPECT_GT(found, 1000);
  EXPECT_LT(found, 7000);
}

TEST(TextSetSearch, NamesInResultText) {
  TextSetSearch search;
  for (const char* name : {"Sanworth", "World Heavyweight Title.)", "Kane", ""}) search.Add(name);
  EXPECT_TRUE(search.AnyIn("Roy Sanworth pinned Andre Dalton."));
  EXPECT_TRUE(search.AnyIn("Kane"));
  EXPECT_TRUE(search.AnyIn("(Roy won the World Heavyweight Title.)"));
  // The name ends in ".)", so a sentence without the full stop does not contain it.
  EXPECT_FALSE(search.AnyIn("(Roy won the World Heavyweight Title)"));
  EXPECT_FALSE(search.AnyIn("Kan"));
  EXPECT_FALSE(search.AnyIn(""));
  TextSetSearch none;
  none.Add("");
  EXPECT_FALSE(none.AnyIn("anything"));
}

}  // namespace
}  // namespace kav::ratings
