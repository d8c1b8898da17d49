/*
 * Checks the win, loss and draw records counted from a wrestler's history file, the tables and
 * match lists made from them, and the list of wrestlers who have history files. The fixture
 * appends entries straight to the files, so no card archive is parsed. ComputeOpponentRecords
 * reads one wrestler's file into the shared state, and RecordsTable and MatchesAgainst then work
 * on that result, so the computation has to run first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/name_store.h"
#include "database/run_state.h"
#include "database/tables.h"
#include "history/history_files.h"
#include "history/records.h"
#include "platform/file_system.h"
#include "support/history_entries.h"
#include "support/temp_dir.h"

namespace kav::history {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A history folder with a small roster, written entry by entry.
class RecordsWorld : public ::testing::Test {
 protected:
  RecordsWorld() : fs(dir.Path()), ctx{fs, db, run, state} {
    // The name store is started before the first name is made in it, and the destructor tears it
    // down while the other members still exist.
    names.Start();
    fs.CreateFolder("tempwlr");
  }
  ~RecordsWorld() override { names.TearDown(); }

  void AddWrestler(const std::string& name, int rosterClass) {
    database::Wrestler w;
    w.name = names.Make(name);
    w.rosterClass = rosterClass;
    db.wrestlers.push_back(w);
    // The record is added first, so that the key is the name held in the roster and the count
    // already includes the new wrestler.
    db.firstWrestlerByName.Insert(db.wrestlers.back().name.View(), db.WrestlerCount());
  }

  // One match in W's file: summary pieces as "name:letter", W's letter and the match kind.
  void Match(const std::string& w, int card, std::vector<std::string> sides,
             const std::string& letter, int kind, const std::string& result = "R") {
    MatchEntry e;
    e.overview = "Show " + std::to_string(card);
    e.card = card;
    e.header = "Match";
    for (std::size_t i = 0; i < sides.size(); ++i) {
      if (i) e.summary += "|";
      // The sides "W:w" and "X:l" become "[\W:w:0\]|[\X:l:0\]", the form the parse writes for a
      // match without a title.
      e.summary += "[\\" + sides[i] + ":0\\]";
    }
    e.resultPart = result;
    e.afterPart = "";
    e.letter = letter;
    e.kind = kind;
    // Entries are appended, so several calls for one wrestler build up one file in the order of
    // the calls.
    kav::testing::AppendEntry(fs, WrestlerHistoryName(w), e);
  }

  Rows RecordRows(const std::string& w, int filter) {
    ComputeOpponentRecords(ctx, w, filter);
    return RecordsTable(state.opponents, true).rows;
  }

  // Members are built in the order they are declared: fs needs the path of dir, and ctx is built
  // from fs, db, run and state, so it stays last.
  kav::testing::TempDir dir;
  platform::FileSystem fs;
  database::NameStore names;
  database::Database db;
  database::RunState run;
  HistoryState state;
  ChronixContext ctx;
};

TEST_F(RecordsWorld, PartnersSameSideDrawsAndUnknownParticipantsGiveNoRow) {
  Match("W", 1, {"W:w", "P:w", "X:l", "Y:l"}, "w", 2, "W and P defeated X and Y");
  Match("W", 2, {"W:d", "P:d", "X:e"}, "d", -1);
  Match("W", 3, {"W:l", ":w"}, "l", 1);
  Match("W", 4, {"X:w", "W:l"}, "l", 1);
  ComputeOpponentRecords(ctx, "W", kAllMatches);
  const OpponentTable& t = state.opponents;
  // P is always on W's side and the winner on card 3 has no name, so only X and Y count. X is met
  // on cards 1, 2 and 4, with a win, a draw and a loss for W. A win gives 2, a draw 1 and a loss
  // -2, so X stands at +1 and Y at +2.
  ASSERT_EQ(t.records.size(), 2u);
  EXPECT_EQ(t.records[0].name, "X");
  EXPECT_EQ(t.records[0].matches, 3);
  EXPECT_EQ(t.records[0].wins, 1);
  EXPECT_EQ(t.records[0].losses, 1);
  EXPECT_EQ(t.records[0].draws, 1);
  EXPECT_EQ(t.records[1].name, "Y");
  // Y (+2) before X (+1).
  EXPECT_EQ(RecordsTable(t, true).rows,
            (Rows{{"1", "Y", "1", "0", "0", "+2"}, {"2", "X", "1", "1", "1", "+1"}}));
  // The wrestler itself, the partner and the unknown participant each leave a mylog.log entry.
  fs.FlushLogs();
  const std::string log = dir.Read("mylog.log");
  // An entry gives the result text, the wrestler, the participant and the letters of both. Equal
  // letters mean the same side, which is how both W and P are passed over here.
  EXPECT_NE(log.find("Iterating for W and P defeated X and Y\r\n\tW\r\n\tW\r\n\tw\r\n\tw\r\n"),
            std::string::npos);
  EXPECT_NE(log.find("Iterating for W and P defeated X and Y\r\n\tW\r\n\tP\r\n\tw\r\n\tw\r\n"),
            std::string::npos);
  EXPECT_NE(log.find("Iterating for R\r\n\tW\r\n\t\r\n\tl\r\n\tw\r\n"), std::string::npos);
}

TEST_F(RecordsWorld, MatchFilterCountsDrawsUnderEveryOption) {
  Match("W", 1, {"W:w", "S:l"}, "w", 1);
  Match("W", 2, {"W:w", "P:w", "T:l", "U:l"}, "w", 2);
  Match("W", 3, {"W:d", "D:e"}, "d", -1);
  // The draw has kind -1, which the singles and the tag filter both accept, so D is in all three
  // lists. Filter 0 accepts no kind, not even the draw.
  const struct {
    int filter;
    std::vector<std::string> opponents;
  } cases[] = {{kSinglesOnly, {"S", "D"}},
               {kTagsOnly, {"T", "U", "D"}},
               {kAllMatches, {"S", "T", "U", "D"}},
               {0, {}}};
  for (const auto& c : cases) {
    ComputeOpponentRecords(ctx, "W", c.filter);
    std::vector<std::string> got;
    for (const auto& r : state.opponents.records) got.push_back(r.name);
    EXPECT_EQ(got, c.opponents) << c.filter;
  }
}

TEST_F(RecordsWorld, EqualScoresShareTheirNumberAndScoresCarryTheirSign) {
  for (int i = 0; i < 2; ++i) Match("W", 1 + i, {"W:w", "A:l"}, "w", 1);
  for (int i = 0; i < 2; ++i) Match("W", 3 + i, {"W:w", "B:l"}, "w", 1);
  Match("W", 5, {"W:w", "C:l"}, "w", 1);
  Match("W", 6, {"W:d", "E:e"}, "d", -1);
  Match("W", 7, {"W:w", "F:l"}, "w", 1);
  Match("W", 8, {"W:l", "F:w"}, "l", 1);
  Match("W", 9, {"W:l", "G:w"}, "l", 1);
  // The number is the place in the table and is left blank on a tie: A and B share 1 and C gets 3.
  // F's win and loss cancel out to 0, which has no sign.
  EXPECT_EQ(RecordRows("W", kAllMatches), (Rows{{"1", "A", "2", "0", "0", "+4"},
                                                {"", "B", "2", "0", "0", "+4"},
                                                {"3", "C", "1", "0", "0", "+2"},
                                                {"4", "E", "0", "0", "1", "+1"},
                                                {"5", "F", "1", "1", "0", "0"},
                                                {"6", "G", "0", "1", "0", "-2"}}));
  // Without the scores only two of the six columns remain, and B's number stays blank because of
  // the same tie.
  const database::ListTable nameOnly = RecordsTable(state.opponents, false);
  EXPECT_EQ(nameOnly.columns, (std::vector<std::string>{"#", "Entry"}));
  EXPECT_EQ(nameOnly.rows[1], (std::vector<std::string>{"", "B"}));
  EXPECT_EQ(RecordsTable(state.opponents, true).columns.size(), 6u);
}

TEST_F(RecordsWorld, MatchesAgainstListTheCountedEntriesOfTheLastComputation) {
  Match("W", 1, {"W:w", "X:l"}, "w", 1, "W pinned X after a slam.");
  Match("W", 2, {"W:w", "Y:l"}, "w", 1, "W pinned Y.");
  Match("W", 21, {"W:l", "X:w"}, "l", 1, "X beat W||in a long match.");
  ComputeOpponentRecords(ctx, "W", kAllMatches);
  // Card 2 was against Y and is left out. Two bars in a result start a new line, and each match
  // ends with an empty line.
  EXPECT_EQ(MatchesAgainst(ctx, "X"),
            (std::vector<std::string>{"At \"Show 1\" (1st card):", "W pinned X after a slam.", "",
                                      "At \"Show 21\" (21st card):", "X beat W", "in a long match.",
                                      ""}));
  // An opponent never met gives no value at all, not an empty list.
  EXPECT_FALSE(MatchesAgainst(ctx, "Nobody").has_value());
  // A missing file gives an empty table.
  ComputeOpponentRecords(ctx, "Ghost", kAllMatches);
  // The table of W must not survive the computation for a wrestler without a file.
  EXPECT_TRUE(state.opponents.records.empty());
  EXPECT_EQ(state.opponents.wrestler, "Ghost");
}

TEST_F(RecordsWorld, WrestlerListTakesNamesByFilterAndLogsTheOthers) {
  AddWrestler("Hired", 1);
  AddWrestler("Free", 0);
  AddWrestler("\"Q\" Man", 2);
  // Gone has a file but no place on the roster. The file of the empty name is neither listed nor
  // logged under any of the three filters.
  for (const char* w : {"Hired", "Free", "\"Q\" Man", "Gone", ""}) Match(w, 1, {"A:w"}, "w", 1);
  const struct {
    int filter;
    std::vector<std::string> names;
    std::string notTaking;
  } cases[] = {
      {kAllNames, {"\"Q\" Man", "Free", "Gone", "Hired"}, ""},
      {kAllInDatabase, {"\"Q\" Man", "Free", "Hired"}, "Not taking: Gone\r\n"},
      {kHiredOnly, {"\"Q\" Man", "Hired"}, "Not taking: Free\r\nNot taking: Gone\r\n"},
  };
  for (const auto& c : cases) {
    // The log is only appended to, so it is deleted to leave the lines of this filter alone.
    fs.Delete("debug.log");
    // The names are read back from the file names, so ''Q'' Man has to become "Q" Man again before
    // the roster can know it. Class 0 is what the hired filter leaves out; 1 and 2 both pass.
    EXPECT_EQ(WrestlerList(ctx, c.filter), c.names) << c.filter;
    fs.FlushLogs();
    EXPECT_EQ(dir.Read("debug.log"), c.notTaking) << c.filter;
  }
}

}  // namespace
}  // namespace kav::history
