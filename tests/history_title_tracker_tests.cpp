/*
 * Checks how the lines after a match are turned into title changes, into holdings per person, and
 * into the two logs written on the way. A test sets the last holders in the world's state, passes
 * lines and sometimes the result sentence to Track, then compares the returned lists, the log
 * files and the updated holders. The last holders are both input and output, so what one call
 * leaves there affects how the next one judges a retained title. Flag 1 is a win, 0 a defense, and
 * 2 a retain by someone other than the last holder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/title_tracker.h"
#include "support/history_world.h"

namespace kav::history {
namespace {

using kav::testing::HistoryWorld;

// A plain copy of the compared fields, with equality so that whole lists can be checked in one go.
struct Change {
  std::string holder, title;
  int flag;
  bool operator==(const Change&) const = default;
};
struct Holding {
  std::string person, title;
  int flag;
  // The other members of a team, between bars as in "|B|", and empty for a single holder.
  std::string partners;
  bool operator==(const Holding&) const = default;
};

std::vector<Change> Changes(const TitleChanges& t) {
  std::vector<Change> out;
  for (const auto& c : t.changes) out.push_back({c.holder, c.title, c.flag});
  return out;
}
std::vector<Holding> Holdings(const TitleChanges& t) {
  std::vector<Holding> out;
  for (const auto& h : t.holdings) out.push_back({h.person, h.title, h.flag, h.partners});
  return out;
}

class Tracker : public ::testing::Test {
 protected:
  // Big Title comes first and Tag Title second, and lastHolderList uses the same order. The team
  // file lets "The Champs" be resolved to A and B.
  Tracker() {
    for (const char* name : {"X", "Y", "A", "B", "M"}) world.AddWrestler(name);
    world.AddTitle("Big Title");
    world.AddTitle("Tag Title", 2);
    world.WriteTeams({{"A", "B", "The Champs"}});
  }
  // The lines are taken by value, so nothing the tracker does to them reaches the caller.
  TitleChanges Track(std::vector<std::string> after, const std::string& sentence = "") {
    return TrackTitleChanges(world.ctx, after, 0, sentence);
  }
  HistoryWorld world;
};

TEST_F(Tracker, WonAndRetainedLinesWithTheHandoverAtTheFirstRetain) {
  // titles.log shows the line as read, before the handover test.
  const struct {
    std::string line;
    std::string lastHolder;  // the run's last holder of Big Title before the line
    Change change;
    std::string log;
  } cases[] = {
      {"(X won the Big Title.)",
       "",
       {"X", "Big Title", 1},
       "(X won the Big Title.) => Big Title, X, 1\r\n"},
      {"(X retained the Big Title.)",
       "",
       {"X", "Big Title", 2},
       "(X retained the Big Title.) => Big Title, X, 0\r\n"},
      {"(X retained the Big Title.)",
       "X",
       {"X", "Big Title", 0},
       "(X retained the Big Title.) => Big Title, X, 0\r\n"},
      {"(X retained the Big Title.)",
       "The Champs",
       {"X", "Big Title", 2},
       "(X retained the Big Title.) => Big Title, X, 0\r\n"},
      {"(The Champs retained the Big Title.)",
       "B and A",
       {"The Champs", "Big Title", 0},
       "(The Champs retained the Big Title.) => Big Title, The Champs, 0\r\n"},
  };
  for (const auto& c : cases) {
    // Each call stores the new holder, so without this reset a case would be judged by the holder
    // of the case before.
    world.state.lastHolderList = {c.lastHolder, ""};
    // Removing the log leaves just the line of this case to compare.
    world.fs.Delete("titles.log");
    const TitleChanges t = Track({c.line});
    // A retain keeps flag 0 when the last holder is the same person or the same team: "B and A"
    // matches "The Champs" in spite of the order. An empty or different last holder turns it into
    // 2.
    EXPECT_EQ(Changes(t), std::vector<Change>{c.change}) << c.line << " after " << c.lastHolder;
    EXPECT_EQ(world.Read("titles.log"), c.log) << c.line;
    // The holder is stored after a handover too, so a second retain by X would count as a defense.
    EXPECT_EQ(world.state.lastHolderList[0], c.change.holder);
  }
}

TEST_F(Tracker, OnlyLinesThatWinOrRetainTheTitleAreTitleLines) {
  // The holder is the text before " won the " or " retained the ", the title the text after it.
  const struct {
    std::string line;
    std::vector<Change> changes;
    std::string log;
  } cases[] = {
      {"X won a Royal Rumble in 0:30:22.", {}, "X won a Royal Rumble in 0:30:22. => , , 0\r\n"},
      {"Y retained his composure.", {}, "Y retained his composure. => , , 0\r\n"},
      {"(X won the Big Title.)",
       {{"X", "Big Title", 1}},
       "(X won the Big Title.) => Big Title, X, 1\r\n"},
      {"(Y, who won a match, retained the Big Title.)",
       {{"Y, who won a match,", "Big Title", 2}},
       "(Y, who won a match, retained the Big Title.) => Big Title, Y, who won a match,, 0\r\n"},
  };
  // The last case holds " won a", which is no " won the ", so the split falls at " retained the ".
  // The comma before it stays in the holder, hence the two commas in the log.
  for (const auto& c : cases) {
    world.state.lastHolderList = {"", ""};
    world.fs.Delete("titles.log");
    EXPECT_EQ(Changes(Track({c.line})), c.changes) << c.line;
    EXPECT_EQ(world.Read("titles.log"), c.log) << c.line;
  }
}

TEST_F(Tracker, ManagerNotesShowInTheLogButNotInTheHolder) {
  // The sentence supplies the manager note for the log, while the returned holder stays "X" and
  // can be compared with later holders.
  const TitleChanges t = Track({"(X won the Big Title.)"}, "X (w/ M) defeated Y in 3:00.");
  EXPECT_EQ(Changes(t), (std::vector<Change>{{"X", "Big Title", 1}}));
  EXPECT_EQ(world.Read("titles.log"), "(X won the Big Title.) => Big Title, X (w/ M), 1\r\n");
}

TEST_F(Tracker, TeamHoldersGiveOneHoldingPerMemberAfterAllOthers) {
  world.state.lastHolderList = {"X", "The Champs"};
  const TitleChanges t = Track({"(The Champs won the Tag Title.)", "(X retained the Big Title.)"},
                               "The Champs (A and B) defeated X and Y in 9:00.");
  // The sentence adds the members to the team's name. X was already the last holder of Big Title,
  // so its retain has flag 0.
  EXPECT_EQ(Changes(t),
            (std::vector<Change>{{"The Champs (A and B)", "Tag Title", 1}, {"X", "Big Title", 0}}));
  // A takes the team's place in the list, and B is added behind X. Each member has the other one
  // as partner.
  EXPECT_EQ(Holdings(t), (std::vector<Holding>{{"A", "Tag Title", 1, "|B|"},
                                               {"X", "Big Title", 0, ""},
                                               {"B", "Tag Title", 1, "|A|"}}));
  // The sentence comes first after an empty line, then one line per holding in the order of the
  // list above.
  EXPECT_EQ(world.Read("titles2.log"),
            "\r\nThe Champs (A and B) defeated X and Y in 9:00.\r\nTag Title - A - 1\r\n"
            "Big Title - X - 0\r\nTag Title - B - 1\r\n");
}

TEST_F(Tracker, LinesWithoutTitlesLeaveOnlyTheirLogLine) {
  const TitleChanges none = Track({"", "Some words."});
  EXPECT_TRUE(none.changes.empty());
  EXPECT_TRUE(none.holdings.empty());
  EXPECT_EQ(world.Read("titles.log"), " => , , 0\r\nSome words. => , , 0\r\n");
  // Without holdings the second log is not even created.
  EXPECT_FALSE(world.Exists("titles2.log"));

  // The last entry takes the place of each one removed.
  const TitleChanges t = Track({"", "(X won the Big Title.)", "", "(Y won the Tag Title.)"});
  // Y moves from the end into the first gap, X stays, and the remaining empty entry is dropped
  // from the end, which leaves Y before X.
  EXPECT_EQ(Changes(t), (std::vector<Change>{{"Y", "Tag Title", 1}, {"X", "Big Title", 1}}));
  const TitleChanges first = Track({"(X won the Big Title.)", "words", "more words"});
  EXPECT_EQ(first.changes.size(), 1u);
}

TEST_F(Tracker, TitlesOutsideTheListAreNeverHandedOver) {
  world.state.lastHolderList = {"Y", "The Champs"};
  // X was never a holder of Other Belt, yet the flag stays 0, because a title outside the list has
  // no last holder to compare with.
  const TitleChanges t = Track({"(X retained the Other Belt.)", "(Q won the Big Title.)"});
  EXPECT_EQ(Changes(t), (std::vector<Change>{{"X", "Other Belt", 0}, {"Q", "Big Title", 1}}));
  EXPECT_EQ(Holdings(t),
            (std::vector<Holding>{{"X", "Other Belt", 0, ""}, {"Q", "Big Title", 1, ""}}));
  // Just the entry of Big Title changes; Other Belt adds none.
  EXPECT_EQ(world.state.lastHolderList, (std::vector<std::string>{"Q", "The Champs"}));
}

}  // namespace
}  // namespace kav::history
