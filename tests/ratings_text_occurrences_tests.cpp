#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ratings/text_occurrences.h"

namespace kav::ratings {
namespace {

std::vector<std::pair<std::size_t, int>> Listed(const std::vector<TextOccurrences::Occurrence>& o) {
  std::vector<std::pair<std::size_t, int>> out;
  for (const auto& x : o) out.emplace_back(x.start, x.text);
  return out;
}

// Every occurrence, by each text looked for with find, ordered as the search lists them.
std::vector<std::pair<std::size_t, int>> ByFind(const std::vector<std::string>& texts,
                                                const std::vector<int>& numbers,
                                                const std::string& bytes) {
  std::vector<std::pair<std::size_t, int>> out;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (texts[k].empty() || numbers[k] != static_cast<int>(k)) continue;  // empty or repeated
    for (auto at = bytes.find(texts[k]); at != std::string::npos; at = bytes.find(texts[k], at + 1))
      out.emplace_back(at, numbers[k]);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(TextOccurrences, AgreesWithFindingEachText) {
  // Few letters, so that texts occur often, at every offset, overlapping each other and across
  // the 32-byte steps; up to twenty texts, so that the groups hold several each.
  std::mt19937 random(11);
  auto text = [&](std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s.push_back("ab \r\xE9"[random() % 5]);
    return s;
  };
  std::size_t found = 0;
  for (int round = 0; round < 300; ++round) {
    TextOccurrences search;
    std::vector<std::string> texts;
    std::vector<int> numbers;
    const int count = 1 + static_cast<int>(random() % 20);
    for (int k = 0; k < count; ++k) {
      texts.push_back(text(random() % 7));  // empty ones too
      const int number = search.Add(texts.back());
      // The number of a text is that of its first adding; unnumbered texts are empty ones.
      numbers.push_back(number < 0 ? -1 : number);
    }
    // Renumber the texts as the search numbers them: in the order first added.
    std::vector<std::string> byNumber(search.Size());
    for (std::size_t k = 0; k < texts.size(); ++k)
      if (numbers[k] >= 0) byNumber[numbers[k]] = texts[k];
    std::vector<int> identity(byNumber.size());
    for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<int>(k);
    for (int b = 0; b < 6; ++b) {
      const std::string bytes = text(random() % 150);
      const auto expected = ByFind(byNumber, identity, bytes);
      found += expected.size();
      std::vector<TextOccurrences::Occurrence> wide, oneByOne;
      search.Find(bytes, wide);
      search.FindOneByOne(bytes, oneByOne);
      ASSERT_EQ(Listed(wide), expected) << round << " '" << bytes << "'";
      ASSERT_EQ(Listed(oneByOne), expected) << round << " '" << bytes << "'";
    }
  }
  EXPECT_GT(found, 10000u);
}

TEST(TextOccurrences, AgreesOverBytesOfManyVectors) {
  // The vector search notes the passing positions of a stretch of vectors and compares them
  // after it: occurrences on either side of a stretch's end, and lengths that end a stretch
  // anywhere, are all found.
  std::mt19937 random(5);
  for (int round = 0; round < 40; ++round) {
    TextOccurrences search;
    std::vector<std::string> texts;
    for (int k = 0; k < 4; ++k) {
      std::string t;
      for (std::size_t i = 0, n = 1 + random() % 5; i < n; ++i) t.push_back("ab\r"[random() % 3]);
      if (search.Add(t) == static_cast<int>(texts.size())) texts.push_back(t);
    }
    std::vector<int> identity(texts.size());
    for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<int>(k);
    std::string bytes;
    for (std::size_t i = 0, n = 2000 + random() % 8000; i < n; ++i)
      bytes.push_back("abcd\r"[random() % 5]);
    std::vector<TextOccurrences::Occurrence> wide;
    search.Find(bytes, wide);
    ASSERT_EQ(Listed(wide), ByFind(texts, identity, bytes)) << round;
  }
}

TEST(TextOccurrences, NamesInACardFile) {
  TextOccurrences search;
  EXPECT_EQ(search.Add("Sanworth"), 0);
  EXPECT_EQ(search.Add("World Heavyweight Title.)"), 1);
  EXPECT_EQ(search.Add(""), -1);
  EXPECT_EQ(search.Add("Sanworth"), 0);
  const std::string bytes =
      "1\r\nSingles Match\r\nRoy Sanworth pinned Andre Dalton.\r\n\r\n"
      "(Roy Sanworth won the World Heavyweight Title.)\r\n(Sanworth won the World Heavyweight "
      "Title)\r\n";
  std::vector<TextOccurrences::Occurrence> found;
  search.Find(bytes, found);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].start, bytes.find("Sanworth"));
  EXPECT_EQ(found[2].text, 1);
  EXPECT_EQ(found[3].start, bytes.rfind("Sanworth"));
  search.Find("", found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace kav::ratings
