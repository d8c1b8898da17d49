// What the fuzz targets of fuzz/ and the hostile game folders found, each kept as a case so that
// it stays fixed. The inputs are cut down to what shows the fault.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "database/card_archive.h"
#include "database/name_store.h"
#include "database/participants.h"
#include "database/roster.h"
#include "history/result_line.h"
#include "platform/file_system.h"
#include "platform/text_reader.h"
#include "support/temp_dir.h"

namespace kav {
namespace {

using testing::TempDir;

// card.inf announcing 2^31 - 1 cards made the walk visit every one of them, opening a missing
// card file for every thirty: hours of work for an archive of two files. The walk now ends with
// the last card the last present file can hold; a missing file between present ones is still
// walked through, card by card.
TEST(FuzzFindings, AHugeCardCountEndsWithTheLastCardFile) {
  TempDir dir;
  dir.Write("card.inf", "2147483647\r\n");
  dir.Write("cardra.001", "3\r\n1\r\nFirst\r\nA pinned B.\r\n");
  dir.Write("CARDRA.003", "3\r\n1\r\nSixty-first\r\nC pinned D.\r\n");
  dir.Write("cardra.4", "3\r\n1\r\nNever\r\nnot a card file name\r\n");
  platform::FileSystem fs(dir.Path());
  database::CardArchiveReader archive(fs);
  EXPECT_EQ(archive.CardCount(), 2147483647);
  std::vector<int> cards;
  std::vector<std::string> headers;
  archive.Walk([&](const database::CardSegment& s) { headers.push_back(s.header); },
               [&](int c) { cards.push_back(c); });
  EXPECT_EQ(headers, (std::vector<std::string>{"First", "Sixty-first"}));
  ASSERT_EQ(cards.size(), 90u);
  EXPECT_EQ(cards.back(), 90);
}

// The last card file is the highest number among the names written the walk's way: three
// digits below 100, no leading zero from 100 on.
TEST(FuzzFindings, OnlyCardFileNamesWrittenTheWalksWayCount) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"cardra.004", 120}, {"cardra.4", 30},     {"cardra.0004", 30}, {"cardra.099", 2970},
      {"cardra.99", 30},   {"cardra.100", 3000}, {"cardra.0100", 30}, {"cardra.000", 30},
      {"cardra.1x", 30},   {"cardra.", 30},
  };
  for (const auto& [name, cards] : cases) {
    TempDir dir;
    dir.Write("card.inf", "2147483647\r\n");
    dir.Write("cardra.001", "3\r\n1\r\nFirst\r\nA pinned B.\r\n");
    dir.Write(name, "3\r\n1\r\nLast\r\nC pinned D.\r\n");
    platform::FileSystem fs(dir.Path());
    database::CardArchiveReader archive(fs);
    int visited = 0;
    archive.Walk([](const database::CardSegment&) {}, [&](int) { ++visited; });
    EXPECT_EQ(visited, cards) << name;
  }
}

TEST(FuzzFindings, ACardCountBelowTheFilesStillEndsTheWalk) {
  TempDir dir;
  dir.Write("card.inf", "1\r\n");
  dir.Write("cardra.001", "3\r\n1\r\nFirst\r\nA pinned B.\r\n3\r\n1\r\nSecond\r\nx.\r\n");
  dir.Write("cardra.002", "3\r\n1\r\nLater\r\nx.\r\n");
  platform::FileSystem fs(dir.Path());
  database::CardArchiveReader archive(fs);
  int cards = 0;
  archive.Walk([](const database::CardSegment&) {}, [&](int) { ++cards; });
  EXPECT_EQ(cards, 1);
}

// Cleaning a participant text rebuilt the whole text for every parenthesis and bracket note: a
// line of a megabyte of notes took minutes. The cleaning now takes one pass, with the same
// result as note by note.
TEST(FuzzFindings, CleaningAMegabyteOfNotesTakesOnePass) {
  // Without a comma in front, a note keeps nothing before it: of 300000 notes one "x" stays.
  std::string notes;
  for (int i = 0; i < 300000; ++i) notes += "(x)";
  EXPECT_EQ(database::CleanParticipantText(notes), "x");
  std::string listed;
  for (int i = 0; i < 300000; ++i) listed += "T (x), ";
  EXPECT_EQ(database::CleanParticipantText(listed).size(), 300000u * 3);
  std::string brackets;
  for (int i = 0; i < 300000; ++i) brackets += "a [b]";
  EXPECT_EQ(database::CleanParticipantText(brackets), std::string(300000, 'a'));
  std::string unclosed(1 << 20, '(');
  EXPECT_EQ(database::CleanParticipantText(unclosed + ")"), std::string((1 << 20) - 1, '('));
  // Note by note, as before: a kept "(" after a comma, nested notes, and a note that forms a
  // new one.
  EXPECT_EQ(database::CleanParticipantText("a,(b)c)"), "a,(bc");
  EXPECT_EQ(database::CleanParticipantText("X, T ((A and B))"), "X, A and B");
  EXPECT_EQ(database::CleanParticipantText("a [b [c] d] e"), "a d] e");
  EXPECT_EQ(database::CleanParticipantText("[x]y [z]"), "y");
}

// A Chronix context over a roster of the two wrestlers "A" and "B".
struct TwoWrestlerChronix {
  TwoWrestlerChronix() {
    names.Start();
    for (const char* n : {"A", "B"}) {
      database::Wrestler w;
      w.name = names.Make(n);
      db.wrestlers.push_back(w);
    }
    database::IndexWrestlerNames(db);
  }
  TempDir dir;
  platform::FileSystem fs{dir.Path()};
  database::NameStore names;
  database::Database db;
  database::RunState run;
  history::HistoryState state;
  history::ChronixContext ctx{fs, db, run, state};
};

// A result line naming thousands of people made every one a participant, and each of their
// history entries repeated the whole list: gigabytes for one line. A participant text gives at
// most 100 people, so a match has at most 200.
TEST(FuzzFindings, AParticipantTextGivesAtMostAHundredPeople) {
  TwoWrestlerChronix world;
  history::ChronixContext& ctx = world.ctx;
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "A, ";
  many += "B";
  const std::string sentence = many + " defeated " + many + " in 0:01:00.";
  const auto result =
      history::ParseResultLine(ctx, sentence, many.size() + 1, history::Reading::Win);
  ASSERT_EQ(result.participants.size(), 2 * history::kMaxNamesPerText);
  EXPECT_EQ(result.participants.front().name, "A");
  EXPECT_EQ(result.participants.front().resultCode, 1);
  EXPECT_EQ(result.participants.back().resultCode, 0);
}

// The Chronix's note removals and the team notes of a draw rebuilt the sentence for every note;
// so did the search for a holder's note in the sentence, which compared a megabyte holder again
// at every position. Each now takes one pass.
TEST(FuzzFindings, ADrawWithAMegabyteOfTeamNotesTakesOnePass) {
  TwoWrestlerChronix world;
  history::ChronixContext& ctx = world.ctx;
  std::string notes;
  for (int i = 0; i < 100000; ++i) notes += "T (A) and ";
  const std::string sentence = notes + "U (B) battled to a draw in 0:01:00.";
  const auto result = history::ParseResultLine(ctx, sentence, 1, history::Reading::Draw);
  // Every note keeps only what follows the " and " before it: "A and A and ... and B".
  ASSERT_EQ(result.participants.size(), history::kMaxNamesPerText);
  EXPECT_EQ(result.participants.front().name, "A");
}

// The direct conversion of plain numbers multiplied a 64-bit value by ten for every digit, also
// past the fifteen it converts: a number of nineteen digits or more overflowed.
TEST(FuzzFindings, NumbersOfManyDigitsReadAsTheirValue) {
  platform::TextReader reader(
      "12345678901234567890123\r\n-99999999999999999999.5,7\r\n"
      "5000000000000000000000000000\r\n");
  EXPECT_DOUBLE_EQ(reader.ReadNumber(), 12345678901234567890123.0);
  EXPECT_DOUBLE_EQ(reader.ReadNumber(), -99999999999999999999.5);
  EXPECT_EQ(reader.ReadInt(), 7);
  EXPECT_EQ(reader.ReadInt(), 2147483647);
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace kav
