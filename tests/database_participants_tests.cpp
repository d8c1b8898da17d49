/*
 * Checks the way from a participant text to people: notes and team names are cleaned off, the rest
 * is cut into pieces, team names become their members, and the pieces are looked up on the roster
 * or compared with another text. The first tests use teams built in memory. The fixture adds a
 * small indexed roster, and the last tests read teams.dat from temporary folders, where the
 * Database keeps what was read.
 */
#include <gtest/gtest.h>

#include "database/participants.h"
#include "database/roster.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace kav::database {
namespace {

using Pieces = std::vector<std::string>;

TeamsFile MakeTeams(const std::vector<Team>& teams) {
  TeamsFile file;
  file.loaded = true;
  for (const Team& t : teams) {
    // The size before the push is the new team's index, so this must come before the next line.
    // Teams sharing a name are listed in file order.
    file.byName[t.name].push_back(static_cast<std::int32_t>(file.teams.size()));
    file.teams.push_back(t);
  }
  return file;
}

TEST(CleanParticipantText, NotesTeamsAndSlashes) {
  // A group in parentheses replaces the team name before it, back to the previous comma. An
  // unclosed bracket or parenthesis leaves the text as it is.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A [champion]", "A"},
      {"[x]A", "A"},
      {"A [x] and B [y]", "A and B"},
      {"A [unclosed", "A [unclosed"},
      {"The Team (A and B)", "A and B"},
      {"X, The Team (A and B)", "X, A and B"},
      {"X and The Team (A and B)", "A and B"},  // no comma: the text before the team goes
      {"T1 (A and B), T2 (C and D)", "A and B, C and D"},
      {"A (unclosed", "A (unclosed"},
      {"A/B", "A, B"},
      {"A/B/C", "A, B, C"},
      {"", ""},
  };
  for (const auto& [text, cleaned] : cases) EXPECT_EQ(CleanParticipantText(text), cleaned) << text;
}

TEST(SplitPieces, CommasAndAnd) {
  // A comma takes the next character with it, so "A,B" loses its B and ends in an empty piece. An
  // "and" splits only with blanks around it, which keeps Anderson whole.
  const std::vector<std::pair<std::string, Pieces>> cases = {
      {"A, B and C", {"A", "B", "C"}},
      {"A and B and C", {"A", "B", "C"}},
      {"A,B", {"A", ""}},  // a comma is taken to be followed by a blank
      {"Single Name", {"Single Name"}},
      {"Anderson and Brandon", {"Anderson", "Brandon"}},
      {"", {""}},
      {" A ,  B", {" A ", " B"}},  // pieces are not trimmed
      {"A,", {"A", ""}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(SplitPieces(text), pieces) << text;
}

TEST(ExpandTeams, TeamsInFileOrderMembersAppended) {
  const TeamsFile teams = MakeTeams({{"A", "B", "The Team"},
                                     {"C", "Inner", "Outer"},
                                     {"D", "E", "Inner"},
                                     {"Self", "X", "Self"}});
  // The first member takes the place of the team's name and the second goes to the end: X, The
  // Team, Y becomes X, A, Y, B. A team that has its own name as a member stays unexpanded, so X is
  // not added for Self.
  const std::vector<std::pair<Pieces, Pieces>> cases = {
      {{"The Team"}, {"A", "B"}},
      {{"X", "The Team", "Y"}, {"X", "A", "Y", "B"}},
      {{"The Team", "The Team"}, {"A", "A", "B", "B"}},
      // Outer's second member is a team that comes later in the file: expanded too.
      {{"Outer"}, {"C", "D", "E"}},
      // Outer first (file order): Inner, C, Inner; then both Inners.
      {{"Inner", "Outer"}, {"D", "C", "D", "E", "E"}},
      {{"Self"}, {"Self"}},
      {{"the team"}, {"the team"}},
  };
  // Taken by copy, since ExpandTeams changes the pieces in place and the cases are const.
  for (auto [pieces, expanded] : cases) {
    ExpandTeams(teams, pieces);
    EXPECT_EQ(pieces, expanded);
  }
}

TEST(ExpandTeams, AMemberThatIsAnEarlierTeamIsNotExpanded) {
  const TeamsFile teams = MakeTeams({{"A", "B", "First"}, {"First", "C", "Second"}});
  Pieces pieces = {"Second"};
  ExpandTeams(teams, pieces);
  EXPECT_EQ(pieces, (Pieces{"First", "C"}));
}

TEST(SameParticipants, SamePeopleInAnyOrder) {
  const TeamsFile teams = MakeTeams({{"A", "B", "The Team"}});
  struct Case {
    std::string a, b;
    int same;
  };
  // The order of the two texts matters: "A and A" matches "A and B" because both pieces are found
  // there, but the other way round B finds no partner.
  const std::vector<Case> cases = {
      {"A and B", "B and A", 1},
      {"A and B", "A, B and C", 0},
      {"A and A", "A and B", 1},  // pieces of b are not used up
      {"A and B", "A and A", 0},
      {"The Team", "B and A", 1},
      {"The Team (A and B)", "The Team", 1},
      {"A/B", "A and B", 1},
      {"A [c]", "A", 1},
      {"a", "A", 0},
      {"vacant", "vacant", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SameParticipants(c.a, c.b, teams), c.same) << c.a << " | " << c.b;
}

class ParticipantsOnRoster : public ::testing::Test {
 protected:
  void SetUp() override {
    names.Start();
    for (const char* n : {"Ann", "Bob", "Cid", "Bob"}) {
      Wrestler w;
      w.name = names.Make(n);
      db.wrestlers.push_back(w);
    }
    // The index must be built after the last wrestler is added. Ann has position 1, and the two
    // Bobs have 2 and 4.
    IndexWrestlerNames(db);
  }
  void TearDown() override { names.TearDown(); }
  NameStore names;
  Database db;
};

TEST_F(ParticipantsOnRoster, PositionsAreFirstWrestlerIndexesOrMinusOne) {
  // Zed is not on the roster, so Half keeps him as a piece with position -1.
  const TeamsFile teams = MakeTeams({{"Ann", "Bob", "Duo"}, {"Ann", "Zed", "Half"}});
  struct Case {
    std::string text;
    Pieces pieces;
    std::vector<std::int32_t> positions;
  };
  const std::vector<Case> cases = {
      {"Ann, Bob and Cid", {"Ann", "Bob", "Cid"}, {1, 2, 3}},
      {"Duo", {"Ann", "Bob"}, {1, 2}},
      {"Cid and Duo", {"Cid", "Ann", "Bob"}, {3, 1, 2}},
      {"Half", {"Ann", "Zed"}, {1, -1}},
      {"ann", {"ann"}, {-1}},
      {"Bob", {"Bob"}, {2}},  // the first of two wrestlers with that name
  };
  for (const auto& c : cases) {
    const Participants p = SplitParticipants(c.text, db, teams);
    EXPECT_EQ(p.pieces, c.pieces) << c.text;
    EXPECT_EQ(p.positions, c.positions) << c.text;
  }
}

TEST_F(ParticipantsOnRoster, TeamsFileFromTheWorkingFolderElseTheDataFolderReadOnce) {
  testing::TempDir dir;
  // A count, then for each team two members, the name and seven more lines.
  const std::string teamFile = "1\r\nAnn\r\nBob\r\nDuo\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n";
  dir.Write("data/teams.dat", teamFile);
  // Gives the working folder a file of its own while it still has no teams.dat.
  dir.Write("game/.keep", "");
  {
    platform::FileSystem fs(dir.Path() / "game");
    Database local;
    local.wrestlers = db.wrestlers;
    IndexWrestlerNames(local);
    EXPECT_EQ(SplitParticipants(fs, local, "Duo").positions, (std::vector<std::int32_t>{1, 2}));
    // The file does not change during a run: it is read once.
    dir.Write("data/teams.dat", "0\r\n");
    // The file now lists no teams, so only the teams kept in local can still make Duo match.
    EXPECT_EQ(SameParticipants(fs, local, "Duo", "Bob and Ann"), 1);
  }
  {
    dir.Write("game/teams.dat", "1\r\nCid\r\nAnn\r\nDuo\r\n");
    platform::FileSystem fs(dir.Path() / "game");
    // A new Database has no teams loaded, so the file is read again. The roster can stay empty, as
    // the comparison goes by names alone.
    Database local;
    EXPECT_EQ(SameParticipants(fs, local, "Duo", "Ann and Cid"), 1);
  }
  {
    testing::TempDir empty;
    platform::FileSystem fs(empty.Path());
    Database local;
    EXPECT_EQ(SameParticipants(fs, local, "Duo", "Ann and Bob"), 0);
    // Loaded is set even when neither folder has the file; Duo then stays a single piece.
    EXPECT_TRUE(local.teams.loaded);
  }
}

TEST(TeamsFile, ACountBeyondTheFileEndsWithTheFile) {
  testing::TempDir dir;
  // The count promises five teams but two follow. The second ends right after its name, without
  // the seven lines, and is still kept.
  dir.Write("teams.dat",
            "5\r\nA\r\nB\r\nAB\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\nC\r\nD\r\nCD\r\n");
  platform::FileSystem fs(dir.Path());
  const TeamsFile file = ReadTeamsFile(fs, "teams.dat");
  ASSERT_EQ(file.teams.size(), 2u);
  EXPECT_EQ(file.teams[1].name, "CD");
  EXPECT_EQ(file.teams[1].secondMember, "D");
}

}  // namespace
}  // namespace kav::database
