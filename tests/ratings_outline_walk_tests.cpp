// The walk in outlines (NextOutline, ReadOutlined) against the walk segment by segment
// (NextSegment) on random and damaged archives: the same segments, the same fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "database/title_notes.h"
#include "platform/file_system.h"
#include "platform/text_reader.h"
#include "ratings/line_ends.h"
#include "ratings/outline_walk.h"
#include "support/temp_dir.h"

namespace kav::ratings {
namespace {

using database::CardSegment;
using database::kCardsPerFile;
using database::kMaxKeptLines;
using kav::testing::TempDir;

// A segment as the plain walk hands it out, with its outline read from its position the way the
// reader reads a segment (n, the header, the kept lines, the rest passed over).
struct Expected {
  int card;
  std::uint64_t position;
  int lineCount;
  int keptCount;
  std::string header;
  std::vector<std::string> lines;
  bool bye;
  int noteBoundary;
  std::size_t keptBegin;
  std::size_t keptEnd;
  bool directJoin;
};

Expected OutlineOf(const CardSegment& s, std::string_view fileBytes) {
  platform::TextReader file{std::string(fileBytes)};
  file.Seek(s.position);
  Expected e{s.cardNumber, s.position, 0, 0, "", {}, s.bye, s.noteBoundary, 0, 0, false};
  e.lineCount = file.ReadInt();
  e.header = std::string(file.ReadLineView());
  e.keptCount = std::clamp(e.lineCount, 0, kMaxKeptLines);
  e.keptBegin = static_cast<std::size_t>(file.Position());
  for (int i = 1; i <= e.keptCount; ++i) {
    const std::string_view line = file.ReadLineView();
    e.lines.emplace_back(line);
    if (i < e.keptCount && line.size() == 80) e.directJoin = true;
  }
  e.keptEnd = static_cast<std::size_t>(file.Position());
  return e;
}

// Every segment of the archive, walked segment by segment.
std::vector<Expected> PlainWalk(platform::FileSystem& fs) {
  std::vector<Expected> all;
  OutlineWalk archive(fs);
  while (archive.NextCard()) {
    while (const CardSegment* s = archive.NextSegment()) {
      Expected e = OutlineOf(*s, archive.FileBytes());
      EXPECT_EQ(e.lineCount, s->lineCount);
      EXPECT_EQ(e.header, s->header);
      EXPECT_EQ(e.lines, std::vector<std::string>(s->Lines().begin(), s->Lines().end()));
      all.push_back(std::move(e));
    }
  }
  return all;
}

// The outline the walk handed out is the expected segment's, in the card the walk is at.
void ExpectOutlineIs(const OutlineWalk& archive, const SegmentOutline& o, const Expected& e,
                     const std::string& at) {
  EXPECT_EQ(archive.CardNumber(), e.card) << at;
  EXPECT_EQ(o.position, e.position) << at;
  EXPECT_EQ(o.lineCount, e.lineCount) << at;
  EXPECT_EQ(o.keptCount, e.keptCount) << at;
  EXPECT_EQ(o.header, e.header) << at;
  EXPECT_EQ(o.keptBegin, e.keptBegin) << at;
  EXPECT_EQ(o.keptEnd, e.keptEnd) << at;
  EXPECT_EQ(o.directJoin, e.directJoin) << at;
}

// The lines from the note boundary on that hold text, as the segment read in full tells (line 0
// reads as the empty line), its wrapped notes joined; wrapped: whether it has some.
int NoteLinesHolding(const Expected& e, std::string_view text, bool& wrapped) {
  const std::vector<std::string_view> lines(e.lines.begin(), e.lines.end());
  std::vector<std::string> joined;
  wrapped = database::JoinTitleNotes(lines, e.noteBoundary, joined);
  if (!wrapped) {
    joined.assign(e.lines.begin() + std::max(e.noteBoundary - 1, 0), e.lines.end());
    if (e.noteBoundary == 0) joined.emplace_back();
  }
  int n = 0;
  for (const std::string& line : joined) n += line.find(text) != std::string::npos;
  return n;
}

// The outline tells the same of its note lines without being read (where a wrapped note may
// hold the text across lines, as the caller says, from the lines read in full).
void ExpectNoteLinesOf(OutlineWalk& archive, const Expected& e, const std::string& at) {
  for (const std::string_view text : {"Title.)", "", "A", "  ", ".)\r", "\nA", "B)"}) {
    bool wrapped = false;
    const int expected = NoteLinesHolding(e, text, wrapped);
    EXPECT_EQ(archive.OutlinedNoteLinesHolding(text, wrapped), expected)
        << at << " '" << text << "'";
  }
}

// The same archive walked in outlines, now and then a segment read in full from its outline
// (ReadOutlined) or by NextSegment (the two walks mixed).
void ExpectOutlineWalk(platform::FileSystem& fs, const std::vector<Expected>& expected,
                       std::mt19937& random, const std::string& what) {
  OutlineWalk archive(fs);
  std::size_t n = 0;
  while (archive.NextCard()) {
    while (true) {
      const int way = static_cast<int>(random() % 8);
      if (way == 0) {  // now and then a segment read in full in the middle of the outlines
        const CardSegment* s = archive.NextSegment();
        if (s == nullptr) break;
        ASSERT_LT(n, expected.size()) << what;
        EXPECT_EQ(s->position, expected[n].position) << what << " segment " << n;
        ++n;
        continue;
      }
      const SegmentOutline* o = archive.NextOutline();
      if (o == nullptr) break;
      ASSERT_LT(n, expected.size()) << what;
      const Expected& e = expected[n];
      const std::string at = what + " segment " + std::to_string(n);
      ExpectOutlineIs(archive, *o, e, at);
      ExpectNoteLinesOf(archive, e, at);
      if (way < 4) {
        const CardSegment& s = archive.ReadOutlined();
        EXPECT_EQ(s.position, e.position) << at;
        EXPECT_EQ(s.lineCount, e.lineCount) << at;
        EXPECT_EQ(s.header, e.header) << at;
        EXPECT_EQ(std::vector<std::string>(s.Lines().begin(), s.Lines().end()), e.lines) << at;
        EXPECT_EQ(s.bye, e.bye) << at;
        EXPECT_EQ(s.noteBoundary, e.noteBoundary) << at;
      }
      ++n;
    }
  }
  EXPECT_EQ(n, expected.size()) << what;
}

// How a walk that reaches for positions is told which direct joins matter: not at all (every
// segment with a join is handed out), by a test of every join, or by a test of only the joins
// whose two characters either side are among some pairs, or whose line or next line is 80
// characters of one word.
enum class JoinsTold { kNot, kByTest, kByTestOfPairs };

// The same archive walked with NextOutlineReaching, each call with a random position to reach
// (none, one behind, one ahead, or the end of the file): it must hand out, in order, exactly the
// segments of the current card file that end after that position or join a line directly
// (where a test of the joins is given, one it finds to matter among those it asks about, and it
// is never asked about the others), and only null at the end of the file's cards.
void ExpectReachingWalk(platform::FileSystem& fs, const std::vector<Expected>& expected,
                        std::mt19937& random, const std::string& what,
                        JoinsTold told = JoinsTold::kNot) {
  // About a third of the pairs of characters, by a hash of the two.
  std::vector<std::uint64_t> pairs(65536 / 64);
  for (unsigned pair = 0; pair < 65536; ++pair)
    if ((pair * 2654435761u >> 13) % 3 == 0) pairs[pair / 64] |= std::uint64_t{1} << (pair % 64);
  const bool byPairs = told == JoinsTold::kByTestOfPairs;
  auto asked = [&](std::string_view line, std::string_view next) {
    if (!byPairs) return true;
    auto oneWord80 = [](std::string_view l) {
      return l.size() == 80 && l.find(' ') == std::string_view::npos;
    };
    if (oneWord80(line) || oneWord80(next)) return true;
    if (next.empty()) return false;
    const unsigned pair =
        static_cast<unsigned char>(line.back()) << 8 | static_cast<unsigned char>(next.front());
    return ((pairs[pair / 64] >> (pair % 64)) & 1) != 0;
  };
  // A join matters by what its two lines hold, the same whichever way the walk meets it.
  auto joinRule = [](std::string_view line, std::string_view next) {
    return (static_cast<unsigned char>(line[40]) + next.size()) % 3 == 0;
  };
  const auto askedRule = [&](std::string_view line, std::string_view next) {
    EXPECT_EQ(line.size(), 80u) << what;
    EXPECT_TRUE(asked(line, next)) << what;
    return joinRule(line, next);
  };
  const OutlineWalk::JoinTest joinMayMatter{askedRule, byPairs ? pairs.data() : nullptr};
  auto joinsMatter = [&](const Expected& e) {
    if (!e.directJoin) return false;
    if (told == JoinsTold::kNot) return true;
    for (std::size_t i = 0; i + 1 < e.lines.size(); ++i)
      if (e.lines[i].size() == 80 && asked(e.lines[i], e.lines[i + 1]) &&
          joinRule(e.lines[i], e.lines[i + 1]))
        return true;
    return false;
  };
  OutlineWalk archive(fs);
  std::size_t n = 0;
  auto fileOf = [](int card) { return (card - 1) / kCardsPerFile; };
  while (archive.NextCard()) {
    const int file = fileOf(archive.CardNumber());
    const std::size_t size = archive.FileBytes().size();
    while (true) {
      std::size_t until = 0;
      switch (random() % 4) {
        case 0:
          break;
        case 1:
          until = n < expected.size() ? expected[n].keptEnd + random() % 300 : 0;
          break;
        case 2:
          until = random() % (size + 2);
          break;
        default:
          until = size;
      }
      // The segments this call may pass over, and the one it must hand out.
      std::size_t m = n;
      while (m < expected.size() && fileOf(expected[m].card) == file && !joinsMatter(expected[m]) &&
             expected[m].keptEnd <= until)
        ++m;
      const SegmentOutline* o =
          archive.NextOutlineReaching(until, told != JoinsTold::kNot ? &joinMayMatter : nullptr);
      const std::string at = what + " segment " + std::to_string(m);
      if (o == nullptr) {
        EXPECT_TRUE(m == expected.size() || fileOf(expected[m].card) != file) << at;
        n = m;
        break;
      }
      ASSERT_LT(m, expected.size()) << at;
      const Expected& e = expected[m];
      ExpectOutlineIs(archive, *o, e, at);
      ExpectNoteLinesOf(archive, e, at);
      if (random() % 2 == 0) {
        const CardSegment& s = archive.ReadOutlined();
        EXPECT_EQ(std::vector<std::string>(s.Lines().begin(), s.Lines().end()), e.lines) << at;
        EXPECT_EQ(s.noteBoundary, e.noteBoundary) << at;
      }
      n = m + 1;
    }
  }
  EXPECT_EQ(n, expected.size()) << what;
}

// Random card files with everything the game's files may hold and what damaged ones do: counts
// with blanks, signs, commas or no number at all, counts of 0, above 2000 and huge, T too small
// or too large, lines of 79 to 81 characters anywhere, CRs without LF, LFs alone, a second LF,
// byte 26, files cut short or ending without a CR.
class ArchiveMaker {
 public:
  explicit ArchiveMaker(unsigned seed) : random_(seed) {}

  std::string CardFile(int cards) {
    std::string file;
    for (int c = 0; c < cards; ++c) file += Card();
    if (Chance(8)) file.insert(Pick(file.size() + 1), 1, '\x1a');
    if (Chance(6)) file.resize(Pick(file.size() + 1));
    if (Chance(6) && !file.empty() && file.back() == '\n') file.pop_back();
    if (Chance(6) && !file.empty() && file.back() == '\r') file.pop_back();
    return file;
  }
  std::mt19937& Random() { return random_; }

 private:
  bool Chance(unsigned inEvery) { return random_() % inEvery == 0; }
  std::size_t Pick(std::size_t below) { return below == 0 ? 0 : random_() % below; }

  std::string End() {
    switch (random_() % 24) {
      case 0:
        return "\r";
      case 1:
        return "\r\n\n";
      case 2:
        return "\n\r\n";  // an LF inside the line
      default:
        return "\r\n";
    }
  }
  std::string Number(long long value) {
    std::string text = std::to_string(value);
    switch (random_() % 40) {
      case 0:
        return " " + text;
      case 1:
        return text + " ";
      case 2:
        return "+" + text;
      case 3:
        return text + ",7";
      case 4:
        return "x" + text;
      case 5:
        return "";
      case 6:
        return "0" + text;
      default:
        return text;
    }
  }
  std::string Line() {
    static const char* const kPieces[] = {
        "A pinned B", "[BYE]", "(A won the Title.)", ":", " and ", "x", "  ", "."};
    if (Chance(24)) return std::string(80, 'x');  // one word of 80 characters
    std::size_t length;
    switch (random_() % 6) {
      case 0:
        length = 79 + Pick(3);  // 79, 80 or 81
        break;
      case 1:
        length = Pick(3);
        break;
      case 2:
        length = 60 + Pick(70);
        break;
      default:
        length = Pick(45);
    }
    std::string line;
    while (line.size() < length) line += kPieces[Pick(std::size(kPieces))];
    line.resize(length);
    return line;
  }
  std::string Card() {
    std::string body;
    long long total = 0;
    const int segments = static_cast<int>(Pick(6));
    for (int s = 0; s < segments; ++s) {
      long long n = static_cast<long long>(Pick(7));
      if (Chance(12)) n = static_cast<long long>(8 + Pick(10));
      if (Chance(60)) n = 0;
      if (Chance(200)) n = 2001 + static_cast<long long>(Pick(4));
      int written = static_cast<int>(n);
      if (Chance(80)) {
        n = 999999999;  // more than the file holds
        written = static_cast<int>(Pick(4));
      }
      if (Chance(30)) written = std::max(0, written - 1);  // a line fewer than counted
      body += Number(n) + End() + Line() + End();
      for (int i = 0; i < written; ++i) body += Line() + End();
      total += n + 2;
    }
    if (Chance(10)) total += static_cast<long long>(Pick(5)) - 2;  // T too small or too large
    return Number(total) + End() + body;
  }

  std::mt19937 random_;
};

TEST(CardArchiveOutlines, OutlinesAgreeWithSegmentsOnRandomAndDamagedArchives) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    ArchiveMaker maker(seed);
    TempDir dir;
    const int cards = 30 + static_cast<int>(maker.Random()() % 20);
    dir.Write("card.inf", std::to_string(cards) + "\r\n");
    dir.Write("cardra.001", maker.CardFile(30));
    dir.Write("cardra.002", maker.CardFile(cards - 30));
    platform::FileSystem fs(dir.Path());
    const std::vector<Expected> expected = PlainWalk(fs);
    ExpectOutlineWalk(fs, expected, maker.Random(), "seed " + std::to_string(seed));
    ExpectReachingWalk(fs, expected, maker.Random(), "reaching, seed " + std::to_string(seed));
    ExpectReachingWalk(fs, expected, maker.Random(), "joins tested, seed " + std::to_string(seed),
                       JoinsTold::kByTest);
    ExpectReachingWalk(fs, expected, maker.Random(), "pairs tested, seed " + std::to_string(seed),
                       JoinsTold::kByTestOfPairs);
  }
}

TEST(CardArchiveOutlines, LinesOf80AndOverlongSegmentsInEveryPlace) {
  // A card of segments of every count of one digit whose lines are 80 characters long (or 79
  // or 81) in each place, with and without the LF of their line ends, one after another so that
  // they fall at every offset of the file's 64-byte stretches; then a segment of more than 2000
  // lines.
  for (const char* end : {"\r\n", "\r"}) {
    std::string body;
    long long total = 0;
    for (int shift = 0; shift < 70; ++shift) {
      for (int lines = 1; lines <= 9; ++lines) {
        for (int place = 0; place < lines; ++place) {
          body +=
              std::to_string(lines) + end + std::string(static_cast<std::size_t>(shift), 'h') + end;
          for (int i = 0; i < lines; ++i) {
            const std::size_t length = i == place ? 79 + static_cast<std::size_t>(shift % 3) : 20;
            body += std::string(length, 'a') + end;
          }
          total += lines + 2;
        }
      }
    }
    body += "2003";
    body += end;
    body += "Long";
    body += end;
    for (int i = 0; i < 2003; ++i) body += std::string(i % 2 == 0 ? 80 : 3, 'l') + end;
    body += "1";
    body += end;
    body += "After";
    body += end;
    body += std::string(80, 'z');  // the file ends without a line end
    total += 2005 + 3;
    TempDir dir;
    dir.Write("card.inf", "1\r\n");
    dir.Write("cardra.001", std::to_string(total) + end + body);
    platform::FileSystem fs(dir.Path());
    const std::vector<Expected> expected = PlainWalk(fs);
    ASSERT_GT(expected.size(), 700u);
    EXPECT_EQ(expected.back().header, "After");
    std::mt19937 random(7);
    ExpectOutlineWalk(fs, expected, random, end[1] == '\n' ? "CR LF" : "CR");
    ExpectReachingWalk(fs, expected, random, end[1] == '\n' ? "reaching, CR LF" : "reaching, CR");
    ExpectReachingWalk(fs, expected, random, end[1] == '\n' ? "joins, CR LF" : "joins, CR",
                       JoinsTold::kByTest);
    ExpectReachingWalk(fs, expected, random, end[1] == '\n' ? "pairs, CR LF" : "pairs, CR",
                       JoinsTold::kByTestOfPairs);
  }
}

TEST(CardArchiveOutlines, NoteLinesCountFromTheBoundaryWhereverTheTextLies) {
  // Segments whose note text lies before, at and after their note boundary, each the last of its
  // card file, some counting more lines than the file holds.
  const std::vector<std::string> segments = {
      "2\r\nMatch\r\nA pinned B.\r\n(A won the Title.)\r\n",
      "4\r\nMatch\r\n(A won the Title.)\r\nx\r\ny\r\nz\r\n",
      "4\r\nMatch\r\nA won the Title.)\r\n\r\nx\r\ny\r\n",
      "4\r\nMatch\r\nA won the Title.)\r\nx\r\n\r\ny\r\n",
      "4\r\nMatch\r\nA won the Title.)\r\nx\r\n(A won the Title.)\r\ny\r\n",
      "5\r\nMatch\r\nA pinned B.\r\nx (A won the Title.)",
      "5\r\nMatch\r\nA pinned B.\r\nx (A won the Title.)\r\n",
      "3\r\nMatch\r\nA pinned B.\r\nx (A won the Title.)\r\n",
      "3\r\nMatch\r\nA pinned B.\r\n(A won the Title.)",
  };
  for (const std::string& segment : segments) {
    TempDir dir;
    dir.Write("card.inf", "1\r\n");
    dir.Write("cardra.001", "9\r\n" + segment);
    platform::FileSystem fs(dir.Path());
    const std::vector<Expected> expected = PlainWalk(fs);
    ASSERT_EQ(expected.size(), 1u) << segment;
    std::mt19937 random(1);
    ExpectOutlineWalk(fs, expected, random, segment);
    ExpectReachingWalk(fs, expected, random, segment);
  }
}

TEST(CardArchiveOutlines, ACardsCountOfLinesIsReadAsTheWalkSegmentBySegmentReadsIt) {
  // The second card of a file begins where the walk in outlines passes from the first card into
  // it: its T, written in every way a count may be written (in or beyond 32 bits, with blanks,
  // signs, a comma, nothing), ended in every way a line may end, or by the end of the file.
  const char* const counts[] = {"12",         "012", "000000012", "0000000012", "999999999",
                                "4294967308", "+12", "-12",       " 12",        "12 ",
                                "12,3",       "",    "x12",       "12\n",       "0"};
  const char* const lineEnds[] = {"\r\n", "\r", "\r\n\n", ""};
  const std::string segment = "1\r\nH\r\nline\r\n";
  for (const char* count : counts) {
    for (const char* end : lineEnds) {
      const bool last = *end == '\0';  // the file ends after the count
      std::string file = "3\r\n" + segment + count + end;
      if (!last) file += segment + segment + segment + segment + "3\r\n1\r\nZ\r\nz\r\n";
      TempDir dir;
      dir.Write("card.inf", "3\r\n");
      dir.Write("cardra.001", file);
      platform::FileSystem fs(dir.Path());
      const std::vector<Expected> expected = PlainWalk(fs);
      const std::string what =
          std::string("count '") + count + "', end " + std::to_string(std::string_view(end).size());
      std::mt19937 random(5);
      ExpectOutlineWalk(fs, expected, random, what);
      for (int round = 0; round < 4; ++round) ExpectReachingWalk(fs, expected, random, what);
    }
  }
}

// The numbered line ends are the positions of the CRs in order, then the end of the bytes.
void ExpectNumberedEnds(LineEnds& ends, std::string_view bytes, int round) {
  const std::uint32_t* numbered = ends.Ends();
  ASSERT_NE(numbered, nullptr) << round;
  std::size_t k = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\r') {
      EXPECT_EQ(numbered[k], at) << round << " CR " << k;
      ++k;
    }
  }
  for (std::size_t i = 0; i < LineEnds::kEndsAfter; ++i)
    EXPECT_EQ(numbered[k + i], bytes.size()) << round << " after " << i;
  EXPECT_EQ(ends.EndNumberFrom(k, 0), 0u) << round;
  EXPECT_EQ(ends.EndNumberFrom(0, bytes.size()), k) << round;
}

// The line end `count` lines on from `end` and whether a line but the last of them is 80
// characters long, found one CR at a time.
std::size_t SkipLinesPlainly(std::string_view bytes, std::size_t end, int count, bool& lineOf80) {
  const std::size_t n = bytes.size();
  if (count <= 0 || end >= n) return end;
  auto after = [&](std::size_t e) {
    if (e >= n) return n;
    return e + 1 < n && bytes[e + 1] == '\n' ? e + 2 : e + 1;
  };
  for (int i = 1; i <= count; ++i) {
    const std::size_t next = end >= n ? n : std::min(bytes.find('\r', end + 1), n);
    if (i < count && next - after(end) == 80) lineOf80 = true;
    end = next;
    if (end >= n) return n;
  }
  return end;
}

TEST(CardArchiveOutlines, TheLineEndIndexAgreesWithAPlainFind) {
  std::mt19937 random(3);
  LineEnds ends;
  for (int round = 0; round < 200; ++round) {
    std::string bytes(random() % 700, 'a');
    for (char& c : bytes) {
      const unsigned r = random() % 16;
      c = r == 0 ? '\r' : r == 1 ? '\n' : static_cast<char>('a' + r);
    }
    // Longer stretches every fourth round, with lines of 80 characters among them.
    if (round % 4 == 3)
      bytes += std::string(random() % 5000, 'k') + "\r" + std::string(80, 'e') + "\r\nab\r\n";
    ends.Index(bytes);
    ExpectNumberedEnds(ends, bytes, round);
    for (std::size_t at = 0; at <= bytes.size(); at += 7)
      EXPECT_EQ(ends.Next(at), std::min(bytes.find('\r', at), bytes.size())) << round << " " << at;
    for (std::size_t at = 0; at <= bytes.size(); at += 3) {
      const std::size_t from = at / 3;
      const std::size_t last = at == 0 ? std::string::npos : bytes.rfind('\r', at - 1);
      EXPECT_EQ(ends.Previous(from, at), last == std::string::npos || last < from ? at : last)
          << round << " " << from << " " << at;
    }
    for (std::size_t at = 0; at < bytes.size(); at += 5) {
      bool of80 = false, plainOf80 = false;
      EXPECT_EQ(ends.SkipLines(at, 3, of80), SkipLinesPlainly(bytes, at, 3, plainOf80))
          << round << " " << at;
      EXPECT_EQ(of80, plainOf80) << round << " " << at;
    }
  }
}

TEST(CardArchiveOutlines, TheLineEndsOfLargeBytesAreNumberedToo) {
  // Far larger than a card file, numbered from a count of their CRs: every CR and the end.
  std::string bytes;
  for (int i = 0; bytes.size() <= (std::size_t{5} << 20); ++i)
    bytes += std::string(static_cast<std::size_t>(i % 97), 'w') + (i % 5 == 0 ? "\r" : "\r\n");
  LineEnds ends;
  ends.Index(bytes);
  ExpectNumberedEnds(ends, bytes, 0);
}

}  // namespace
}  // namespace kav::ratings
