/*
 * Checks how one result sentence is split into participants with their result codes. A case gives
 * ParseResultLine the sentence, the position of its keyword and the kind of reading, then compares
 * the participants, the match kind and the line left in parselog_leftover.txt. Two further tests
 * check that cleaning a participant text twice equals cleaning it once, and that a team name gives
 * its members.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/participants.h"
#include "history/result_line.h"
#include "support/history_world.h"

namespace kav::history {
namespace {

using kav::testing::HistoryWorld;

// The code is 1 for a winner and 0 for a loser; in a draw it is 2 for the first side and 3 for the
// others. Vectors of these are compared element by element, so the order of the participants
// counts too.
struct Expected {
  std::string name;
  int code;
  bool operator==(const Expected&) const = default;
};

std::vector<Expected> Seen(const ParticipantList& list) {
  std::vector<Expected> out;
  for (const Participant& p : list.participants) out.push_back({std::string(p.name), p.resultCode});
  return out;
}

// Positions count from 1, and 0 means not found: npos is the largest size_t, and adding 1 wraps it
// to 0. In "X pinned Y" the keyword with its blanks starts at index 1 and gives 2.
std::size_t PositionOf(const std::string& text, const std::string& keyword) {
  return text.find(keyword) + 1;
}

TEST(ParseResultLine, ReadingsOfTheGamesSentences) {
  const struct {
    std::string text;
    std::string keyword;  // empty: a draw reading
    std::vector<Expected> participants;
    // Follows the winning side in these cases: two winners give 2, while one winner against two
    // losers still gives 1. Draws have -1.
    int kind;
    // When names are found, a win reading logs the losers only and a draw reading logs both sides.
    std::string leftover;
  } cases[] = {
      {"X and Y defeated Z and W in 12:04.",
       " defeated ",
       {{"X", 1}, {"Y", 1}, {"Z", 0}, {"W", 0}},
       2,
       "Found next: Z, W\r\n"},
      {"X pinned Y after a piledriver.", " pinned ", {{"X", 1}, {"Y", 0}}, 1, "Found next: Y\r\n"},
      {"X made Y submit to the hold.", " made ", {{"X", 1}, {"Y", 0}}, 1, "Found next: Y\r\n"},
      {"X defeated Y 2 falls to 1.", " defeated ", {{"X", 1}, {"Y", 0}}, 1, "Found next: Y\r\n"},
      {"X defeated Y and Z:",
       " defeated ",
       {{"X", 1}, {"Y", 0}, {"Z", 0}},
       1,
       "Found next: Y, Z\r\n"},
      {"X defeated Y.", " defeated ", {{"X", 1}}, 1, "Couldn't identify:  defeated Y.\r\n"},
      {"Q pinned Y after a piledriver.", " pinned ", {{"", 1}, {"Y", 0}}, 1, "Found next: Y\r\n"},
      {"X and Z pinned Y with a slam.",
       " pinned ",
       {{"X", 1}, {"Z", 1}, {"Y", 0}},
       2,
       "Found next: Y\r\n"},
      {"X and Y battled to a draw in 20:00.", "", {{"X", 2}, {"Y", 3}}, -1, "Found next: X, Y\r\n"},
      {"Team One (A and B) and Team Two (C and D) battled to a double countout in 9:30.",
       "",
       {{"A", 2}, {"B", 2}, {"C", 3}, {"D", 3}},
       -1,
       "Found next: A, B, C, D\r\n"},
      {"X drew with Y.", "", {{"X", 3}}, -1, "Found next: X\r\n"},
      {"X, Y and Z battled to a draw in 5:00.",
       "",
       {{"X", 2}, {"Y", 3}, {"Z", 3}},
       -1,
       "Found next: X, Y, Z\r\n"},
      {"X and Y drew", "", {}, -1, "Couldn't identify: \r\n"},
      // A note without its closing parenthesis stays as it is; the reading still ends.
      {"Team (A and B battled to a draw.",
       "",
       {{"", 2}, {"B", 3}},
       -1,
       "Found next: Team (A, B\r\n"},
  };
  for (const auto& c : cases) {
    HistoryWorld world;
    // Q is not in this roster, so the case that starts with Q gets an empty name but keeps the
    // winner's code 1.
    for (const char* name : {"X", "Y", "Z", "W", "A", "B", "C", "D"}) world.AddWrestler(name);
    const bool draw = c.keyword.empty();
    // The draw sentences with drew contain no " battled ", so their position is 0 and the reading
    // has to cope without a keyword.
    const ParticipantList list = ParseResultLine(
        world.ctx, c.text, draw ? PositionOf(c.text, " battled ") : PositionOf(c.text, c.keyword),
        draw ? Reading::Draw : Reading::Win);
    EXPECT_EQ(Seen(list), c.participants) << c.text;
    EXPECT_EQ(list.matchKind, c.kind) << c.text;
    EXPECT_EQ(world.Read("parselog_leftover.txt"), c.leftover) << c.text;
  }
}

// The reading hands participant texts to the participant operations without cleaning them
// first, since they clean them themselves: cleaning a second time must change nothing.
TEST(ParseResultLine, CleaningTwiceChangesNothing) {
  // With so few characters, nested, doubled and unclosed brackets are common even in short texts.
  const std::string alphabet = "([]),/ aA";
  // The fixed seed gives the same 20000 texts on each run, and the unsigned 32-bit arithmetic
  // wraps the same way everywhere.
  std::uint32_t seed = 12345;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int length = static_cast<int>(seed % 14);
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The low bits of this kind of generator repeat in short cycles, the lowest just alternates,
      // so the upper half picks the character.
      text.push_back(alphabet[(seed >> 16) % alphabet.size()]);
    }
    // Needed when the length is 0: the inner loop then leaves the seed alone, and without this
    // step all later texts would be empty as well.
    seed = seed * 1103515245u + 12345u;
    const std::string once = database::CleanParticipantText(text);
    EXPECT_EQ(database::CleanParticipantText(once), once) << text;
  }
}

TEST(ParseResultLine, TeamNamesResolveToTheirMembers) {
  HistoryWorld world;
  for (const char* name : {"A", "B", "X"}) world.AddWrestler(name);
  world.WriteTeams({{"A", "B", "The Champs"}});
  const std::string text = "The Champs defeated X in 0:10:00.";
  const ParticipantList list =
      ParseResultLine(world.ctx, text, PositionOf(text, " defeated "), Reading::Win);
  // Both members stand in the place of the team with the winner's code, and the kind is 2, as it
  // is when two winners are named one by one.
  EXPECT_EQ(Seen(list), (std::vector<Expected>{{"A", 1}, {"B", 1}, {"X", 0}}));
  EXPECT_EQ(list.matchKind, 2);
}

}  // namespace
}  // namespace kav::history
