#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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

// Bytes of card-file text with the texts planted among them: at the very start and end, across
// each 32-byte step and each stretch of 2,048 bytes, overlapping each other, and at random.
std::string Planted(const std::vector<std::string>& texts, std::size_t size, std::mt19937& random) {
  static const std::string kFiller =
      "aeinorst AEMRSTW.,()\r\n\xE9\x80\xFF"
      "0123";
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.push_back(kFiller[random() % kFiller.size()]);
  auto plant = [&](std::size_t at, const std::string& text) {
    for (std::size_t k = 0; k < text.size() && at + k < bytes.size(); ++k) bytes[at + k] = text[k];
  };
  auto any = [&]() -> const std::string& { return texts[random() % texts.size()]; };
  if (bytes.empty()) return bytes;
  plant(0, any());
  for (std::size_t step = 32; step < bytes.size(); step += 32) {
    const std::size_t back = 1 + random() % 8;
    if (step >= back) plant(step - back, any());
  }
  for (std::size_t stretch = 2048; stretch < bytes.size(); stretch += 2048) {
    for (std::size_t back = 1; back <= 8 && back <= stretch; ++back) {
      plant(stretch - back, any());
    }
  }
  for (int k = 0; k < 20; ++k) {
    const std::size_t at = random() % bytes.size();
    plant(at, any());
    plant(at + 1 + random() % 3, any());  // overlapping the one before
  }
  const std::string& last = any();
  if (last.size() <= bytes.size()) plant(bytes.size() - last.size(), last);
  return bytes;
}

TEST(TextOccurrences, AgreesForSetsOfUpTo64Texts) {
  // Sets of 1 to 64 texts as the contender search has them (names' runs, short names, a note),
  // texts of one to three characters among them or not, leading bytes above 127 or not, so
  // that every way of testing the leads is taken; the bytes are long enough for many stretches.
  std::mt19937 random(23);
  const std::string letters = "aeinorstlmdk\xE9";
  auto name = [&](std::size_t length) {
    std::string s(1, "ABDJMRSTW\xC9"[random() % 10]);
    while (s.size() < length) s.push_back(letters[random() % letters.size()]);
    return s;
  };
  std::size_t found = 0;
  for (const int count : {1, 2, 3, 5, 8, 9, 13, 16, 17, 23, 33, 48, 64}) {
    for (int kind = 0; kind < 5; ++kind) {
      // 0: names of 4 to 12 characters; 1: of exactly `count % 4 + 1`; 2: names and short ones;
      // 3: names that share their first four characters; 4: names of 9 to 24 characters (their
      // ends compared after their first eight).
      TextOccurrences search;
      std::vector<std::string> texts;
      // (Of one character there are only ten texts.)
      for (int tries = 0; static_cast<int>(texts.size()) < count && tries < 50 * count; ++tries) {
        std::string t;
        if (kind == 0) t = name(4 + random() % 9);
        if (kind == 1) t = name(count % 4 + 1);
        if (kind == 2) t = name(1 + random() % 10);
        if (kind == 3) t = (texts.empty() ? name(4) : texts[0].substr(0, 4)) + name(random() % 6);
        if (kind == 4) t = name(9 + random() % 16);
        if (search.Add(t) == static_cast<int>(texts.size())) texts.push_back(t);
      }
      std::vector<int> identity(texts.size());
      for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<int>(k);
      for (const std::size_t size : {0, 1, 3, 31, 32, 35, 64, 100, 2047, 2051, 6000}) {
        const std::string bytes = Planted(texts, size, random);
        const auto expected = ByFind(texts, identity, bytes);
        found += expected.size();
        std::vector<TextOccurrences::Occurrence> wide, oneByOne;
        search.Find(bytes, wide);
        search.FindOneByOne(bytes, oneByOne);
        ASSERT_EQ(Listed(wide), expected) << count << " texts, kind " << kind << ", " << size;
        ASSERT_EQ(Listed(oneByOne), expected) << count << " texts, kind " << kind << ", " << size;
      }
    }
  }
  EXPECT_GT(found, 20000u);
}

TEST(TextOccurrences, TextsThatBeginAlikeAtOneStart) {
  // Texts with the same first four characters, texts that are the beginning of others, and one
  // added before its shorter ones: all of them at one start, by ascending number.
  TextOccurrences search;
  const std::vector<std::string> texts = {"Sanworth",  "San", "Sanw",       "S",
                                          "Sanworthy", "Sa",  "Sanworth's", "Sanx"};
  for (const std::string& t : texts) search.Add(t);
  std::vector<int> identity(texts.size());
  for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<int>(k);
  for (const std::size_t at : {0, 1, 28, 29, 30, 31, 32, 33, 60, 2040, 2045, 2047, 2048}) {
    std::string bytes(at, 'a');
    bytes += "Sanworth's Sanworthy Sa";
    for (const std::size_t tail : {0, 1, 40, 3000}) {
      const std::string padded = bytes + std::string(tail, '\r');
      std::vector<TextOccurrences::Occurrence> found;
      search.Find(padded, found);
      ASSERT_EQ(Listed(found), ByFind(texts, identity, padded)) << at << " " << tail;
    }
  }
}

TEST(TextOccurrences, LongTextsCutShortByTheEnd) {
  // A text longer than a vector whose beginning ends the bytes is no occurrence, however much
  // of it is there, even where the bytes are part of more that holds the rest of it; one that
  // differs only near its end is none either.
  TextOccurrences search;
  const std::string note = "(Roy Sanworth won the World Heavyweight Title of the Federation.)";
  const std::string other = note.substr(0, 50) + "Tag Team Title.)";
  search.Add(note);
  search.Add(other);
  search.Add("Roy");
  const std::vector<std::string> texts = {note, other, "Roy"};
  const std::vector<int> identity = {0, 1, 2};
  for (std::size_t before : {0, 5, 40, 100}) {
    const std::string all = std::string(before, 'x') + note + "\r\n" + note;
    for (std::size_t cut = 0; cut < note.size(); ++cut) {
      const std::string_view bytes(all.data(), all.size() - cut);
      std::vector<TextOccurrences::Occurrence> found;
      search.Find(bytes, found);
      ASSERT_EQ(Listed(found), ByFind(texts, identity, std::string(bytes))) << before << " " << cut;
    }
  }
}

TEST(TextOccurrences, HundredsOfTextsThatBeginAlike) {
  // More texts that may begin at one position than the compare hands on at once.
  TextOccurrences search;
  std::vector<std::string> texts;
  for (int k = 0; k < 300; ++k)
    texts.push_back("Sanw" + std::string(k % 7, 'o') + std::to_string(k));
  texts.push_back("Sa");
  for (const std::string& t : texts) search.Add(t);
  std::vector<int> identity(texts.size());
  for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<int>(k);
  std::string bytes;
  for (int k = 0; k < 300; k += 7)
    bytes += "(Sanw" + std::string(k % 7, 'o') + std::to_string(k) + ") ";
  bytes += std::string(100, ' ');
  std::vector<TextOccurrences::Occurrence> found;
  search.Find(bytes, found);
  EXPECT_EQ(Listed(found), ByFind(texts, identity, bytes));
}

TEST(TextOccurrences, ReadsNothingPastTheBytes) {
  // Bytes that end where their memory ends (the sanitizer build tells any read past them), with
  // texts of every length at and near the end.
  const std::vector<std::vector<std::string>> sets = {
      {"a"}, {"ab", "b"}, {"abc", "c"}, {"abcd", "bc"}, {"abcdefghij", "cd", "d"}};
  for (const auto& texts : sets) {
    TextOccurrences search;
    for (const std::string& t : texts) search.Add(t);
    std::vector<int> identity(texts.size());
    for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<int>(k);
    for (std::size_t size = 1; size < 200; ++size) {
      std::string model(size, 'a');
      for (std::size_t k = 0; k < size; ++k) model[k] = "abcdefghij"[(k * 7 + size) % 10];
      const auto memory = std::make_unique<char[]>(size);
      std::copy(model.begin(), model.end(), memory.get());
      std::vector<TextOccurrences::Occurrence> found;
      search.Find(std::string_view(memory.get(), size), found);
      ASSERT_EQ(Listed(found), ByFind(texts, identity, model)) << texts[0] << " " << size;
    }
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
