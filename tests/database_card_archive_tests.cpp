#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "database/card_archive.h"
#include "platform/file_system.h"
#include "ratings/outline_walk.h"
#include "support/card_archive_builder.h"
#include "support/temp_dir.h"

namespace kav::database {
namespace {

using kav::testing::CardText;
using kav::testing::SegmentText;
using kav::testing::TempDir;
using kav::testing::WriteCardArchive;

// What a walk handed out, segment by segment.
struct Seen {
  int card;
  std::string file;
  std::string header;
  int lineCount;
  std::vector<std::string> lines;
  std::uint64_t position;
};

std::vector<Seen> WalkAll(platform::FileSystem& fs) {
  std::vector<Seen> seen;
  CardArchiveReader archive(fs);
  archive.Walk([&](const CardSegment& s) {
    seen.push_back({s.cardNumber, s.fileName, s.header, s.lineCount,
                    std::vector<std::string>(s.Lines().begin(), s.Lines().end()), s.position});
  });
  return seen;
}

TEST(CardFileNames, NumberTextAndTheFileOfACard) {
  const std::vector<std::pair<int, std::string>> numbers = {
      {1, "001"}, {9, "009"}, {10, "010"}, {99, "099"}, {100, "100"}, {999, "999"}, {1000, "1000"}};
  for (const auto& [n, text] : numbers) EXPECT_EQ(CardFileNumberText(n), text) << n;
  const std::vector<std::pair<int, std::string>> cards = {
      {1, "cardra.001"}, {30, "cardra.001"}, {31, "cardra.002"}, {2971, "cardra.100"}};
  for (const auto& [c, name] : cards) EXPECT_EQ(CardFileName(c), name) << c;
}

TEST(CardArchiveWalk, EmptyArchives) {
  for (const char* inf : {"", "0\r\n", "none\r\n", "-4\r\n"}) {
    TempDir dir;
    dir.Write("card.inf", inf);
    dir.Write("cardra.001", "2\r\n0\r\nInterview\r\n");
    platform::FileSystem fs(dir.Path());
    EXPECT_TRUE(WalkAll(fs).empty()) << inf;
  }
  TempDir missing;
  platform::FileSystem fs(missing.Path());
  CardArchiveReader archive(fs);
  EXPECT_EQ(archive.CardCount(), 0);
  EXPECT_FALSE(archive.NextCard());
}

TEST(CardArchiveWalk, Card31OpensTheSecondFileAndPositionsFindSegmentsAgain) {
  TempDir dir;
  std::vector<CardText> cards;
  for (int c = 1; c <= 31; ++c) {
    cards.push_back({{"Match " + std::to_string(c), {"A pinned B.", "line two"}},
                     {"Interview", {"talk " + std::to_string(c)}}});
  }
  WriteCardArchive(dir, cards);
  platform::FileSystem fs(dir.Path());
  const std::vector<Seen> seen = WalkAll(fs);
  ASSERT_EQ(seen.size(), 62u);
  EXPECT_EQ(seen[59].card, 30);
  EXPECT_EQ(seen[59].file, "cardra.001");
  EXPECT_EQ(seen[60].card, 31);
  EXPECT_EQ(seen[60].file, "cardra.002");
  EXPECT_EQ(seen[60].header, "Match 31");
  EXPECT_EQ(seen[60].position, 3u);  // just after the T line "7\r\n" of the file's first card
  for (const Seen& s : seen) {
    const auto again = ReadSegmentAt(fs, s.file, s.position);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->header, s.header);
    EXPECT_EQ(std::vector<std::string>(again->Lines().begin(), again->Lines().end()), s.lines);
  }
  EXPECT_FALSE(ReadSegmentAt(fs, "cardra.009", 0).has_value());
}

TEST(CardArchiveWalk, SegmentCountsAndOverlongSegments) {
  TempDir dir;
  std::vector<std::string> many;
  for (int i = 1; i <= 2500; ++i) many.push_back("line " + std::to_string(i));
  WriteCardArchive(dir, {{{"Empty", {}}, {"Long", many}, {"After", {"x."}}}, {{"Next", {"y."}}}});
  platform::FileSystem fs(dir.Path());
  const std::vector<Seen> seen = WalkAll(fs);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].header, "Empty");  // n = 0: its n line and header only, T drops by 2
  EXPECT_EQ(seen[0].lineCount, 0);
  EXPECT_EQ(seen[1].lineCount, 2500);
  ASSERT_EQ(seen[1].lines.size(), 2000u);
  EXPECT_EQ(seen[1].lines.back(), "line 2000");
  EXPECT_EQ(seen[2].header, "After");
  EXPECT_EQ(seen[2].lines, std::vector<std::string>{"x."});
  EXPECT_EQ(seen[3].card, 2);
  EXPECT_EQ(seen[3].header, "Next");
}

TEST(CardArchiveWalk, DamagedCardsAndMissingFiles) {
  TempDir dir;
  dir.Write("card.inf", "33\r\n");
  // Card 1 says T = 3 but its segment has n = 4: the card ends after that segment. Card 2 has no
  // readable T. Cards 3..30 are missing from the file; cardra.002 is missing entirely, so the
  // walk ends with the last card that cardra.001 can hold.
  dir.Write("cardra.001",
            "3\r\n4\r\nOverrun\r\na\r\nb\r\nc\r\nd\r\n"
            "x\r\n"
            "3\r\n1\r\nCard3\r\nz.\r\n");
  platform::FileSystem fs(dir.Path());
  CardArchiveReader archive(fs);
  EXPECT_EQ(archive.CardCount(), 33);
  std::vector<std::pair<int, std::string>> got;
  std::vector<int> cardsStarted;
  archive.Walk(
      [&](const CardSegment& s) {
        got.push_back({s.cardNumber, s.header});
      },
      [&](int c) { cardsStarted.push_back(c); });
  EXPECT_EQ(cardsStarted.size(), 30u);
  const std::vector<std::pair<int, std::string>> expected = {{1, "Overrun"}, {3, "Card3"}};
  EXPECT_EQ(got, expected);
}

TEST(CardArchiveWalk, HugeTAtTheEndOfAFileStopsTheCard) {
  TempDir dir;
  dir.Write("card.inf", "2\r\n");
  dir.Write("cardra.001", "2000000000\r\n1\r\nOnly\r\nx.\r\n");
  platform::FileSystem fs(dir.Path());
  const std::vector<Seen> seen = WalkAll(fs);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header, "Only");
}

TEST(CardArchiveWalk, SkippedSegmentsAreStillConsumed) {
  TempDir dir;
  WriteCardArchive(dir, {{{"A", {"1", "2"}}, {"B", {"3"}}}, {{"C", {"4"}}}});
  platform::FileSystem fs(dir.Path());
  CardArchiveReader archive(fs);
  ASSERT_TRUE(archive.NextCard());  // card 1 is left without reading its segments
  ASSERT_TRUE(archive.NextCard());
  EXPECT_EQ(archive.CardNumber(), 2);
  const CardSegment* s = archive.NextSegment();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->header, "C");
  EXPECT_EQ(archive.NextSegment(), nullptr);
  EXPECT_FALSE(archive.NextCard());
}

TEST(CardSegmentLines, ViewsIntoTheFileAndStringsAgree) {
  TempDir dir;
  // The second segment runs past the end of its file: its missing lines read as empty.
  dir.Write("card.inf", "1\r\n");
  dir.Write("cardra.001", "9\r\n2\r\nA\r\none\r\n\r\n4\r\nB\r\nthree\r\nfour");
  platform::FileSystem fs(dir.Path());
  std::vector<std::uint64_t> positions;
  {
    CardArchiveReader archive(fs);
    ASSERT_TRUE(archive.NextCard());
    const CardSegment* s = archive.NextSegment();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->KeptBytes(), "one\r\n");
    EXPECT_EQ(s->LineView(1), "one");
    EXPECT_EQ(s->LineView(0), "");
    EXPECT_EQ(s->LineView(3), "");
    positions.push_back(s->position);
    s = archive.NextSegment();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->keptCount, 4);
    EXPECT_EQ(s->KeptBytes(), "three\r\nfour");
    const std::vector<std::string_view> views(s->LineViews().begin(), s->LineViews().end());
    const std::vector<std::string_view> expected = {"three", "four", "", ""};
    EXPECT_EQ(views, expected);
    EXPECT_EQ(std::vector<std::string>(s->Lines().begin(), s->Lines().end()),
              std::vector<std::string>(expected.begin(), expected.end()));
    positions.push_back(s->position);
  }
  // A segment read on its own keeps its file's bytes, in every copy and after the reader.
  std::optional<CardSegment> copy;
  {
    const auto read = ReadSegmentAt(fs, "cardra.001", positions[1]);
    ASSERT_TRUE(read.has_value());
    copy = *read;
  }
  dir.Write("cardra.001", std::string(64, 'x'));
  EXPECT_EQ(copy->header, "B");
  EXPECT_EQ(copy->LineView(2), "four");
  EXPECT_EQ(copy->Line(1), "three");
  EXPECT_EQ(ResultSentence(*copy).text, "");
}

struct BoundaryCase {
  std::vector<std::string> lines;
  int boundary;
  bool bye;
};

TEST(CardSegmentNotes, NoteBoundaryAndByeFlag) {
  const std::vector<BoundaryCase> cases = {
      {{"A pinned B.", "", "(A retained the World Title.)"}, 2, false},
      {{"A pinned B.", "more", "", "(A and B won the Tag Titles.)", ""}, 3, false},
      // a note at line 1 does not count: the boundary comes from the last empty line
      {{"(A won the World Title.)", "x", "", "y"}, 2, false},
      {{"(A won the World Title.)"}, 0, false},
      {{"A pinned B.", "x", "", "y", ""}, 4, false},  // no note: the line before the last empty one
      {{"A pinned B.", "no empty line"}, 0, false},
      {{"", "x"}, 0, false},
      // not note lines: ")" before the end, no " won "/" retained ", no "(" first
      {{"a", "(A won the title.) later", "(A beat B.)", " (A won the X.)"}, 0, false},
      {{"a", "(A (c) won the X.)"}, 0, false},  // its first ")" is not its last character
      {{"a", "(A won the X.))"}, 0, false},
      {{"A vs B [BYE]", "", "(A retained the X.)"}, 2, true},
      {{}, 0, false},
  };
  for (const BoundaryCase& c : cases) {
    TempDir dir;
    WriteCardArchive(dir, {{{"Match", c.lines}}});
    platform::FileSystem fs(dir.Path());
    CardArchiveReader archive(fs);
    ASSERT_TRUE(archive.NextCard());
    const CardSegment* s = archive.NextSegment();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->noteBoundary, c.boundary) << ::testing::PrintToString(c.lines);
    EXPECT_EQ(s->bye, c.bye) << ::testing::PrintToString(c.lines);
  }
}

// A note line opens with "(", closes with its only other ")" and holds " won " or " retained ":
// the words at every place of lines of many lengths (they are looked for many bytes at a time),
// near misses, and the parentheses, against a plain reference.
TEST(CardSegmentNotes, NoteLinesByTheirWordsWhereverTheyStand) {
  auto plain = [](std::string_view line) {
    if (line.empty() || line.front() != '(') return false;
    if (line.find(')', 1) != line.size() - 1) return false;
    return line.find(" won ") != std::string_view::npos ||
           line.find(" retained ") != std::string_view::npos;
  };
  for (std::string_view word : {" won ", " retained ", " wo ", " won", " retain ", " wr r ",
                                "  won  ", " retained)", ")won "}) {
    for (std::size_t size = 2; size <= 48; ++size) {
      for (std::size_t at = 0; at <= size; ++at) {
        std::string line(size, 'a');
        for (std::size_t i = 3; i < size; i += 5) line[i] = ' ';
        line.insert(at, word);
        line.front() = '(';
        line.back() = ')';
        ASSERT_EQ(IsNoteLine(line), plain(line)) << line;
      }
    }
  }
  EXPECT_TRUE(IsNoteLine("(A won the World Title.)"));
  EXPECT_TRUE(IsNoteLine("(The Bad Boys retained the North American Tag Team Title.)"));
  EXPECT_FALSE(IsNoteLine("(A won (again) the World Title.)"));
  EXPECT_FALSE(IsNoteLine("(A won the World Title.) "));
  EXPECT_FALSE(IsNoteLine("(won)"));  // the words need their blanks
  EXPECT_TRUE(IsNoteLine("(x won y)"));
}

TEST(CardSegmentNotes, ByeBeyondTheKeptLinesDoesNotCount) {
  std::vector<std::string> lines(2001, "x");
  lines.back() = "[BYE]";
  TempDir dir;
  WriteCardArchive(dir, {{{"Match", lines}}});
  platform::FileSystem fs(dir.Path());
  CardArchiveReader archive(fs);
  ASSERT_TRUE(archive.NextCard());
  EXPECT_FALSE(archive.NextSegment()->bye);
}

struct SentenceCase {
  std::vector<std::string> lines;
  std::string sentence;
  int next;
};

TEST(ResultSentenceJoin, JoinsWrappedLinesUntilTheTerminator) {
  const std::string eighty = "A pinned " + std::string(71, 'B');
  ASSERT_EQ(eighty.size(), 80u);
  const std::vector<SentenceCase> cases = {
      {{}, "", 1},
      {{"A pinned B."}, "A pinned B.", 2},
      {{"A pinned B.", "more text"}, "A pinned B.", 2},
      {{"A pinned", "B with the move."}, "A pinned B with the move.", 3},
      {{eighty, "son."}, eighty + "son.", 3},  // an 80-character line joins without a blank
      {{"Results:", "x"}, "Results:", 2},
      {{"A pinned B", ": 0:12:34"}, "A pinned B", 2},  // ":" at line start ends it unterminated
      {{"A pinned B", "and more", "no end"}, "", 1},   // nothing completes it
      {{"A pinned B", "to win."}, "A pinned B to win.", 3},  // ends on the last kept line: L + 1
      {{"A  pinned   B", "  with the x."}, "A pinned B with the x.", 3},  // blank runs collapse
      {{"", "A pinned B."}, " A pinned B.", 3},
  };
  for (const SentenceCase& c : cases) {
    const ResultSentenceText r = ResultSentence(c.lines);
    EXPECT_EQ(r.text, c.sentence) << ::testing::PrintToString(c.lines);
    EXPECT_EQ(r.next, c.next) << ::testing::PrintToString(c.lines);
  }
}

TEST(ResultSentenceJoin, BlankRunsCollapseWhereverTheyStand) {
  // Every placement of blank runs in short sentences, against a plain reference.
  auto collapse = [](std::string s) {
    while (s.find("  ") != std::string::npos) s.replace(s.find("  "), 2, " ");
    return s;
  };
  for (unsigned bits = 0; bits < (1u << 12); ++bits) {
    std::string line;
    for (int i = 0; i < 12; ++i) line.push_back(bits & (1u << i) ? ' ' : 'a');
    line.push_back('.');
    EXPECT_EQ(ResultSentence(std::vector<std::string>{line}).text, collapse(line)) << line;
  }
  // Longer sentences, tested many bytes at a time: words with single blanks and one run of two
  // or three blanks at every place.
  for (std::size_t size = 16; size <= 70; ++size) {
    for (std::size_t at = 0; at + 1 < size; ++at) {
      for (std::size_t run : {2, 3}) {
        std::string line;
        for (std::size_t i = 0; i < size; ++i) line.push_back(i % 4 == 3 ? ' ' : 'b');
        line.replace(at, std::min(run, size - 1 - at), std::min(run, size - 1 - at), ' ');
        line.push_back('.');
        ASSERT_EQ(ResultSentence(std::vector<std::string>{line}).text, collapse(line)) << line;
      }
    }
  }
}

// A segment in outline gives its sentence from its bytes (ResultSentence of the kept bytes and
// the count of kept lines) exactly as the segment read in full gives it: lines of 79 to 81
// characters, lines ending or beginning with the sentence's marks, CR with and without LF, LF
// alone inside a line, empty lines, and counts beyond the lines of the file.
TEST(ResultSentenceJoin, FromTheKeptBytesAsFromTheLines) {
  std::mt19937 random(11);
  const std::vector<std::string> pieces = {"Al", "Bo Cy", " ", "  ", ".", ":", "x\ny", "and"};
  TempDir dir;
  platform::FileSystem fs(dir.Path());
  for (int round = 0; round < 900; ++round) {
    const int lines = static_cast<int>(random() % 6);
    std::string text;
    for (int i = 0; i < lines; ++i) {
      std::string line;
      // The last rounds make segments of several kilobytes.
      const std::size_t target = round >= 800        ? 900 + random() % 400
                                 : random() % 3 == 0 ? 79 + random() % 3
                                                     : random() % 30;
      while (line.size() < target) line += pieces[random() % pieces.size()];
      if (random() % 3 == 0) line.resize(target);
      if (random() % 4 == 0) line.insert(0, ":");
      text += line;
      if (i + 1 < lines || random() % 2 == 0) text += random() % 4 == 0 ? "\r" : "\r\n";
    }
    const int count = lines + static_cast<int>(random() % 3) - 1;
    dir.Write("card.inf", "1\r\n");
    dir.Write("cardra.001", std::to_string(std::max(count, 0) + 2) + "\r\n" +
                                std::to_string(count) + "\r\nSingles Match\r\n" + text);
    ratings::OutlineWalk archive(fs);
    ASSERT_TRUE(archive.NextCard());
    const ratings::SegmentOutline* outline = archive.NextOutline();
    ASSERT_NE(outline, nullptr);
    ResultSentenceText fromBytes;
    ResultSentence(
        archive.FileBytes().substr(outline->keptBegin, outline->keptEnd - outline->keptBegin),
        outline->keptCount, fromBytes);
    const ResultSentenceText plain = ResultSentence(archive.ReadOutlined().LineViews());
    ASSERT_EQ(fromBytes.text, plain.text) << round;
    ASSERT_EQ(fromBytes.next, plain.next) << round;
  }
}

}  // namespace
}  // namespace kav::database
