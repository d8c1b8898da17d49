// The text search against the plain one-by-one search and std::string_view::find, in one table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/text_search.h"

namespace kav::platform {
namespace {

using Listing = std::vector<std::pair<std::size_t, int>>;

// Keeps the order in which the search listed its finds, without sorting, so that comparing with
// ByFind checks the order as well as the places.
Listing Listed(const std::vector<TextSearch::Occurrence>& o) {
  Listing out;
  for (const auto& x : o) out.emplace_back(x.start, x.text);
  return out;
}

// Every occurrence of the texts (by number), each looked for with find, as the search lists them.
Listing ByFind(const std::vector<std::string>& byNumber, std::string_view bytes) {
  // The search for each text resumes one byte after its last find, so overlapping occurrences
  // count: "aa" is found in "aaa" at 0 and at 1.
  Listing out;
  for (std::size_t k = 0; k < byNumber.size(); ++k)
    for (auto at = bytes.find(byNumber[k]); at != std::string::npos;
         at = bytes.find(byNumber[k], at + 1))
      out.emplace_back(at, static_cast<int>(k));
  // The finds were gathered text by text; sorting puts them by start and, at one start, by text
  // number, which is the order FindAll and FindAllOneByOne must give.
  std::sort(out.begin(), out.end());
  return out;
}

// Texts added to one search (empty and repeated ones too), and bytes to search.
struct Trial {
  std::vector<std::string> texts;
  std::vector<std::string> bytes;
};

// Every way of searching agrees with find: all occurrences (and the one-by-one search), whether
// any occurs, the first of each, and each text as a single pattern from several places on. The
// bytes end where their memory ends, so that the sanitizer build tells any read past them.
std::size_t ExpectAgrees(const Trial& trial, const std::string& what) {
  TextSearchBuilder builder;
  // Mirrors the builder's numbering: the index here is the number Add returned. A new text must
  // get the next free number, a repeated one the number of its first adding, and an empty one -1
  // and no place in the list.
  std::vector<std::string> byNumber;
  for (const std::string& t : trial.texts) {
    const int number = builder.Add(t);
    if (t.empty()) {
      EXPECT_EQ(number, -1) << what;
    } else if (number == static_cast<int>(byNumber.size())) {
      byNumber.push_back(t);
    } else {
      // A number outside the list makes at() throw, and -1 becomes a huge index when cast, so a
      // wrong number fails the test and reads nothing out of bounds.
      EXPECT_EQ(byNumber.at(static_cast<std::size_t>(number)), t) << what;
    }
  }
  const TextSearch search = builder.Build();
  EXPECT_EQ(search.Size(), static_cast<int>(byNumber.size())) << what;
  std::size_t found = 0;
  // These results are reused for all the bytes of the trial, so each search must replace what the
  // one before left in them.
  std::vector<TextSearch::Occurrence> all, oneByOne;
  TextSearch::FirstPlaces first;
  for (const std::string& model : trial.bytes) {
    // A std::string would keep a zero after its last byte, which could hide a read past the end;
    // this copy has none. An empty model still gets one byte, which the view leaves out.
    const auto memory = std::make_unique<char[]>(std::max<std::size_t>(model.size(), 1));
    std::copy(model.begin(), model.end(), memory.get());
    const std::string_view bytes(memory.get(), model.size());
    const Listing expected = ByFind(byNumber, bytes);
    found += expected.size();
    search.FindAll(bytes, all);
    search.FindAllOneByOne(bytes, oneByOne);
    EXPECT_EQ(Listed(all), expected) << what << " in '" << model << "'";
    EXPECT_EQ(Listed(oneByOne), expected) << what << " in '" << model << "'";
    EXPECT_EQ(search.AnyIn(bytes), !expected.empty()) << what << " in '" << model << "'";
    search.FindFirst(bytes, first);
    EXPECT_EQ(first.at.size(), byNumber.size()) << what;
    for (std::size_t k = 0; k < byNumber.size() && k < first.at.size(); ++k) {
      const auto at = bytes.find(byNumber[k]);
      // FindFirst gives places counted from one, with 0 for a text that does not occur: a text at
      // the very start has 1, one at byte 31 has 32.
      EXPECT_EQ(first.at[k], at == std::string::npos ? 0 : static_cast<int>(at) + 1)
          << what << ": '" << byNumber[k] << "' in '" << model << "'";
    }
    // Runs over the trial's own texts, not byNumber, so that empty patterns reach FindText too:
    // find gives `from` for them up to the size, and npos at size + 1.
    for (const std::string& t : trial.texts)
      for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{5},
                                     model.size() / 2, model.size(), model.size() + 1})
        EXPECT_EQ(FindText(bytes, t, from), bytes.find(t, from))
            << what << ": '" << t << "' in '" << model << "' from " << from;
    // One failing text is enough to look into; the test that called stops as well when it sees the
    // failure.
    if (::testing::Test::HasFailure()) break;
  }
  return found;
}

std::string Of(std::mt19937& random, const std::string& alphabet, std::size_t length) {
  std::string s;
  for (std::size_t i = 0; i < length; ++i) s.push_back(alphabet[random() % alphabet.size()]);
  return s;
}

// Bytes of card-file text with the texts planted among them: at the very start and end, across
// each 32-byte step and each stretch of 2,048 bytes, overlapping each other, and at random.
std::string Planted(const std::vector<std::string>& texts, std::size_t size, std::mt19937& random) {
  // The literal is split before the digits because a hex escape takes every hex digit that
  // follows, so "\xFF0123" would be read as a single escape.
  std::string bytes = Of(random,
                         "aeinorst AEMRSTW.,()\r\n\xE9\x80\xFF"
                         "0123",
                         size);
  std::vector<std::string> some;
  for (const std::string& t : texts)
    if (!t.empty()) some.push_back(t);
  // Without this the remainders below would divide by zero, in any() for no texts and in the
  // random places for no bytes.
  if (bytes.empty() || some.empty()) return bytes;
  // Overwrites in place and drops what would run over the end, so the size stays as asked and a
  // text planted late may be cut short.
  auto plant = [&](std::size_t at, const std::string& text) {
    for (std::size_t k = 0; k < text.size() && at + k < bytes.size(); ++k) bytes[at + k] = text[k];
  };
  auto any = [&]() -> const std::string& { return some[random() % some.size()]; };
  plant(0, any());
  for (std::size_t step = 32; step < bytes.size(); step += 32) {
    // Starts the text 1 to 8 bytes before the step. With step 32 and back 3 a text of six bytes
    // covers 29 to 34 and so lies across the step.
    const std::size_t back = 1 + random() % 8;
    if (step >= back) plant(step - back, any());
  }
  for (std::size_t stretch = 2048; stretch < bytes.size(); stretch += 2048)
    for (std::size_t back = 1; back <= 8 && back <= stretch; ++back) plant(stretch - back, any());
  for (int k = 0; k < 20; ++k) {
    const std::size_t at = random() % bytes.size();
    plant(at, any());
    plant(at + 1 + random() % 3, any());  // overlapping the one before
  }
  const std::string& last = any();
  // Planted last so that nothing overwrites it: this text ends exactly at the last byte. The size
  // check keeps the subtraction from wrapping below zero.
  if (last.size() <= bytes.size()) plant(bytes.size() - last.size(), last);
  return bytes;
}

struct Case {
  const char* what;
  std::size_t leastFound;  // what a case must find at the least to show anything
  std::function<std::vector<Trial>(std::mt19937&)> trials;
};

// So few letters make repeated texts, texts inside one another and overlapping finds common.
// Lengths start at 0, so empty texts and empty bytes turn up as well.
std::vector<Trial> FewLetters(std::mt19937& random) {
  std::vector<Trial> trials;
  for (int round = 0; round < 300; ++round) {
    Trial t;
    for (std::size_t k = 0, n = 1 + random() % 20; k < n; ++k)
      t.texts.push_back(Of(random, "ab \r\xE9", random() % 7));
    for (int b = 0; b < 6; ++b) t.bytes.push_back(Of(random, "ab \r\xE9", random() % 150));
    trials.push_back(t);
  }
  return trials;
}

// The bytes use "c" and "d", which no text contains, so matches are broken off at irregular places
// over 2,000 to 9,999 bytes.
std::vector<Trial> ManyVectors(std::mt19937& random) {
  std::vector<Trial> trials;
  for (int round = 0; round < 40; ++round) {
    Trial t;
    for (int k = 0; k < 4; ++k) t.texts.push_back(Of(random, "ab\r", 1 + random() % 5));
    t.bytes.push_back(Of(random, "abcd\r", 2000 + random() % 8000));
    trials.push_back(t);
  }
  return trials;
}

std::vector<Trial> PlantedNames(std::mt19937& random) {
  const std::string letters = "aeinorstlmdk\xE9";
  // Gives one capital even for length 0, so the names of kind 3 are their shared four characters
  // plus one to five more.
  auto name = [&](std::size_t length) {
    std::string s(1, "ABDJMRSTW\xC9"[random() % 10]);
    while (s.size() < length) s.push_back(letters[random() % letters.size()]);
    return s;
  };
  std::vector<Trial> trials;
  for (const int count : {1, 2, 3, 5, 8, 9, 13, 16, 17, 23, 33, 48, 64}) {
    // 0: names of 4 to 12 characters; 1: of exactly count % 4 + 1; 2: names and short ones;
    // 3: names that share their first four characters; 4: names of 9 to 24 characters.
    for (int kind = 0; kind < 5; ++kind) {
      Trial t;
      // The limit on tries ends sets that cannot be filled: for kind 1 a count of 16 asks for
      // names of one character, of which there are only ten.
      for (int tries = 0; static_cast<int>(t.texts.size()) < count && tries < 50 * count; ++tries) {
        std::string s;
        if (kind == 0) s = name(4 + random() % 9);
        if (kind == 1) s = name(static_cast<std::size_t>(count % 4 + 1));
        if (kind == 2) s = name(1 + random() % 10);
        if (kind == 3)
          s = (t.texts.empty() ? name(4) : t.texts[0].substr(0, 4)) + name(random() % 6);
        if (kind == 4) s = name(9 + random() % 16);
        // Only names not yet in the set are added, so that count means different texts.
        if (std::find(t.texts.begin(), t.texts.end(), s) == t.texts.end()) t.texts.push_back(s);
      }
      for (const std::size_t size : {0, 1, 3, 31, 32, 35, 64, 100, 2047, 2051, 6000})
        t.bytes.push_back(Planted(t.texts, size, random));
      trials.push_back(t);
    }
  }
  return trials;
}

// At the first start six of the texts match at once, from "S" to "Sanworth's", while "Sanx" fails
// at its fourth character. "Sanworthy" follows 11 bytes later. The places put the start around
// bytes 32 and 2,048, and a tail of 0 makes "Sa" the very end of the bytes.
std::vector<Trial> AlikeAtOneStart(std::mt19937&) {
  Trial t{{"Sanworth", "San", "Sanw", "S", "Sanworthy", "Sa", "Sanworth's", "Sanx"}, {}};
  for (const std::size_t at : {0, 1, 28, 29, 30, 31, 32, 33, 60, 2040, 2045, 2047, 2048})
    for (const std::size_t tail : {0, 1, 40, 3000})
      t.bytes.push_back(std::string(at, 'a') + "Sanworth's Sanworthy Sa" + std::string(tail, '\r'));
  return {t};
}

// The first note stays whole and must be found each time; the second loses one more byte per
// round, down to its opening parenthesis, and counts only when uncut. The second text shares the
// note's first 50 characters and then differs, so it never occurs.
std::vector<Trial> CutShortByTheEnd(std::mt19937&) {
  const std::string note = "(Roy Sanworth won the World Heavyweight Title of the Federation.)";
  Trial t{{note, note.substr(0, 50) + "Tag Team Title.)", "Roy"}, {}};
  for (const std::size_t before : {0, 5, 40, 100}) {
    const std::string all = std::string(before, 'x') + note + "\r\n" + note;
    for (std::size_t cut = 0; cut < note.size(); ++cut)
      t.bytes.push_back(all.substr(0, all.size() - cut));
  }
  return {t};
}

std::vector<Trial> HundredsAlike(std::mt19937&) {
  Trial t;
  std::string bytes;
  for (int k = 0; k < 300; ++k)
    t.texts.push_back("Sanw" + std::string(static_cast<std::size_t>(k % 7), 'o') +
                      std::to_string(k));
  t.texts.push_back("Sa");
  // Steps of 7 make k % 7 zero, so the bytes hold "(Sanw0) (Sanw7) (Sanw14)" and so on up to 294.
  // At "Sanw70" three texts match at one start: "Sanw7", "Sanw70" and "Sa".
  for (int k = 0; k < 300; k += 7)
    bytes += "(Sanw" + std::string(static_cast<std::size_t>(k % 7), 'o') + std::to_string(k) + ") ";
  t.bytes.push_back(bytes + std::string(100, ' '));
  return {t};
}

std::vector<Trial> AtTheEnd(std::mt19937&) {
  std::vector<Trial> trials;
  for (const std::vector<std::string>& texts : std::vector<std::vector<std::string>>{
           {"a"}, {"ab", "b"}, {"abc", "c"}, {"abcd", "bc"}, {"abcdefghij", "cd", "d"}}) {
    Trial t{texts, {}};
    for (std::size_t size = 1; size < 200; ++size) {
      std::string model(size, 'a');
      // Each letter lies seven after the one before, round the ten, so neighbours in the alphabet
      // never stand together: the longer texts must not be found, only the single letters. The
      // size shifts the letter that the bytes begin with.
      for (std::size_t k = 0; k < size; ++k) model[k] = "abcdefghij"[(k * 7 + size) % 10];
      t.bytes.push_back(model);
    }
    trials.push_back(t);
  }
  return trials;
}

// "Bert Brown" comes twice and must keep its first number, and "xxBert Brow" ends one byte short
// of it. The second trial adds only an empty text, which leaves a search without texts that must
// find nothing.
std::vector<Trial> ResultText(std::mt19937&) {
  return {{{"Bert Brown", "Brown", "Bo", "B", "", "Bert Browning", "own",
            "Carl Cole and Bert Brown", "\xc9mile Z", " ", "Bert Brown"},
           {"", "B", "Bert Browning and Carl Cole and Bert Brown defeated Bo.", "xxBert Brow",
            "Carl Cole and Bert Brown beat \xc9mile Z", "BoBoBo Bert Brown", "Bert Brown",
            "Roy Sanworth pinned Andre Dalton.", "(Roy won the World Heavyweight Title)"}},
          {{""}, {"anything", ""}}};
}

std::vector<Trial> LeadingBlanks(std::mt19937& random) {
  std::vector<Trial> trials{
      {{" pinned ", "  x ", " ", "  ", "x", "", " when ", "   ", " a", "ab "},
       {"", " ", "pinned ", "A pinned B", "A  pinned B", "A pinned", "  x ", " x ", "a  x  x b",
        "   x ", "x", " when when ", "wh when", " a a", "  a", "ab ab ", "A    B"}}};
  for (int round = 0; round < 500; ++round) {
    Trial t;
    // The blank stands twice in the alphabet, so about half the bytes are blanks and runs of them
    // are frequent.
    t.texts.push_back(Of(random, "  xa", 1 + random() % 4));
    for (int b = 0; b < 4; ++b) t.bytes.push_back(Of(random, "  xa", random() % 24));
    trials.push_back(t);
  }
  return trials;
}

std::vector<Trial> TakenFromTheText(std::mt19937& random) {
  std::vector<Trial> trials;
  for (int round = 0; round < 1000; ++round) {
    const std::string text = Of(random, "ab x", 1 + random() % 200);
    const std::size_t start = random() % text.size();
    std::string pattern = text.substr(start, 1 + random() % (round % 2 == 0 ? 20 : 120));
    // The letter drawn may equal the one it replaces. A pattern left as it was occurs at least
    // once, at the place it was taken from.
    if (random() % 2 == 0) pattern[random() % pattern.size()] = "ab x"[random() % 4];
    trials.push_back({{pattern}, {text}});
  }
  return trials;
}

// The cases draw from one generator in this order, so moving a row or changing how much a case
// draws also changes the random trials of the rows after it.
const Case kCases[] = {
    {"few letters, up to twenty texts of up to six (groups of several texts)", 10000, FewLetters},
    {"up to four texts over bytes of many vectors (stretch ends anywhere)", 1000, ManyVectors},
    {"sets of 1 to 64 names planted in card text", 20000, PlantedNames},
    {"texts that begin alike, at one start", 100, AlikeAtOneStart},
    {"long texts cut short by the end", 100, CutShortByTheEnd},
    {"hundreds of texts that begin alike", 40, HundredsAlike},
    {"every length at and near the end of the bytes", 1000, AtTheEnd},
    {"names in result text", 10, ResultText},
    {"patterns that begin with blanks", 100, LeadingBlanks},
    {"patterns taken from the text, past the long length too", 100, TakenFromTheText},
};

TEST(TextSearch, EveryWayOfSearchingGivesWhatFindGives) {
  std::mt19937 random(11);
  for (const Case& c : kCases) {
    std::size_t found = 0;
    for (const Trial& trial : c.trials(random)) {
      found += ExpectAgrees(trial, c.what);
      if (HasFailure()) return;
    }
    // Agreement on bytes where nothing occurs would prove little, so each case must also reach its
    // least number of finds.
    EXPECT_GE(found, c.leastFound) << c.what;
  }
}

TEST(TextSearch, NumbersTextsInTheOrderFirstAdded) {
  TextSearchBuilder builder;
  EXPECT_EQ(builder.Add("Sanworth"), 0);
  EXPECT_EQ(builder.Add("World Heavyweight Title.)"), 1);
  EXPECT_EQ(builder.Add(""), -1);
  EXPECT_EQ(builder.Add("Sanworth"), 0);
  const TextSearch search = builder.Build();
  const std::string bytes =
      "1\r\nSingles Match\r\nRoy Sanworth pinned Andre Dalton.\r\n\r\n"
      "(Roy Sanworth won the World Heavyweight Title.)\r\n(Sanworth won the World Heavyweight "
      "Title)\r\n";
  std::vector<TextSearch::Occurrence> found;
  search.FindAll(bytes, found);
  // "Sanworth" occurs three times, but the title only once: the last line has "Title)" without the
  // full stop. The title's find is third, as it starts after the second "Sanworth".
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].start, bytes.find("Sanworth"));
  EXPECT_EQ(found[2].text, 1);
  EXPECT_EQ(found[3].start, bytes.rfind("Sanworth"));
  // A search that was never built has no texts, so nothing occurs in any bytes.
  EXPECT_FALSE(TextSearch().AnyIn(bytes));
}

}  // namespace
}  // namespace kav::platform
