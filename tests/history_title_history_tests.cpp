/*
 * Checks what title logs turn into on screen: the reigns a wrestler held, the holders of a title,
 * the text of its defenses and the title list. A test appends entries to logs in a temporary
 * folder, through Holder for the expanded logs or Change for the raw one, then calls a reader with
 * the shared context and compares the output. Entries go in by rising card number, and the
 * expected reigns build on that order. Flag 1 stands for a change of holder, flag 0 for a defense.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/name_store.h"
#include "database/run_state.h"
#include "database/tables.h"
#include "history/history_files.h"
#include "history/title_history.h"
#include "platform/file_system.h"
#include "support/history_entries.h"
#include "support/temp_dir.h"

namespace kav::history {
namespace {

using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

class TitleWorld : public ::testing::Test {
 protected:
  // The name store starts here so that AddTitle can make names in it. The context is built before
  // a test adds titles, so it has to refer to db and not hold a copy of it.
  TitleWorld() : fs(dir.Path()), ctx{fs, db, run, state} {
    names.Start();
    fs.CreateFolder("tempwlr");
  }
  // The destructor body runs before the members are destroyed, so the store is torn down while db
  // and its titles still exist.
  ~TitleWorld() override { names.TearDown(); }

  // One holder person of a title line, in the title's log and in the person's own log.
  void Holder(const std::string& title, int card, const std::string& person, int flag,
              const std::string& partners = "", const std::string& header = "Singles Match",
              const std::string& result = "") {
    // For person W, partners "|B|", flag 1 and title Tag Belt this gives "(W and B won the Tag
    // Belt.)". The readers take the names after "From:" and "To:" from this wording.
    const std::string after = "(" + Holder(person, partners) + (flag == 0 ? " retained" : " won") +
                              " the " + title + ".)";
    TitleHolderEntry t{
        "Show " + std::to_string(card), card, header, result, after, person, flag, partners};
    // Both logs get the same show, card, result, note and flag. The title's entry adds the header,
    // person and partners, while the person's entry names the title instead.
    kav::testing::AppendEntry(fs, TitleExpandedName(title), t);
    HolderTitleEntry h{"Show " + std::to_string(card), card, result, after, title, flag};
    kav::testing::AppendEntry(fs, HolderExpandedName(person), h);
  }
  static std::string Holder(const std::string& person, const std::string& partners) {
    if (partners.empty()) return person;
    // Cuts the outer bars, so "|B|" becomes "B". Bars between several partners would stay in the
    // text, so callers pass one partner at most.
    return person + " and " + partners.substr(1, partners.size() - 2);
  }

  // Appends one match to the title's raw log, which holds one entry per match and not one per
  // holder. The default texts serve tests that look at cards and flags alone.
  void Change(const std::string& title, int card, const std::string& holder, int flag,
              const std::string& result = "R", const std::string& after = "A") {
    kav::testing::AppendEntry(
        fs, TitleRawName(title),
        TitleMatchEntry{"Show " + std::to_string(card), card, result, after, holder, flag});
  }

  void AddTitle(const std::string& name, int matchType) {
    database::Title t;
    t.displayName = names.Make(name);
    t.matchType = matchType;
    db.titles.push_back(t);
  }

  // The declaration order matters: fs is built from the path of dir, and ctx is bound to the
  // members above it. Destruction runs the other way, so the folder outlasts the file system
  // object.
  kav::testing::TempDir dir;
  platform::FileSystem fs;
  database::NameStore names;
  database::Database db;
  database::RunState run;
  HistoryState state;
  ChronixContext ctx;
};

TEST(PartnerListText, JoinsWithCommasAndAndBeforeTheLast) {
  // The last case has no outer bars and must read the same as "|A|B|".
  const struct {
    const char* partners;
    const char* text;
  } cases[] = {{"|A|", "A"}, {"|A|B|", "A and B"}, {"|A|B|C|", "A, B and C"}, {"A|B", "A and B"}};
  for (const auto& c : cases) EXPECT_EQ(PartnerListText(c.partners), c.text) << c.partners;
}

TEST_F(TitleWorld, AReignFromWinToLossWithItsSourceDefensesAndSuccessor) {
  Holder("Big Title", 9, "X", 1);
  Holder("Big Title", 10, "W", 1);
  Holder("Big Title", 12, "W", 0);
  Holder("Big Title", 15, "W", 0);
  Holder("Big Title", 20, "Z", 1);
  // Won at card 10 and lost at card 20 makes 10 cards. The retained entries at 12 and 15 are the 2
  // defenses, and X is the winner at card 9, just before the reign.
  EXPECT_EQ(TitlesHeld(ctx, "W"),
            (Lines{"Titles Held:", "  Big Title (1 reign)", "", "Big Title", "  1st reign",
                   "    Won:  Show 10", "          From: X",
                   "    Lost: Show 20 (10 cards, 2 defenses)", "          To:   Z"}));
}

TEST_F(TitleWorld, RunningReignsVacantAndHandedOverSourcesAndReignCounts) {
  // The header alone marks this win as one of a vacant title.
  Holder("Belt", 1, "W", 1, "", "Match for the vacant Belt");
  Holder("Belt", 2, "Y", 1);
  // Y won at card 2, yet the result sentence takes precedence and the source reads "(handed
  // over)".
  Holder("Belt", 3, "W", 1, "", "Singles Match", "The Belt was handed over to W");
  Holder("Belt", 4, "Y", 1);
  Holder("Belt", 5, "W", 1);
  Holder("Belt", 6, "W", 0);
  // Counts of one read "1 card" and "1 defense", other counts take the plural. The third reign has
  // no later change, so it shows the defenses so far and has no "Lost:" line.
  EXPECT_EQ(
      TitlesHeld(ctx, "W"),
      (Lines{"Titles Held:", "  Belt (3 reigns)", "", "Belt", "  1st reign", "    Won:  Show 1",
             "          From: vacant", "    Lost: Show 2 (1 card, 0 defenses)", "          To:   Y",
             "  2nd reign", "    Won:  Show 3", "          From: (handed over)",
             "    Lost: Show 4 (1 card, 0 defenses)", "          To:   Y", "  3rd reign",
             "    Won:  Show 5 (1 defense so far)", "          From: Y"}));
  // The header says nothing of a vacancy here; the source is vacant because no entry comes before
  // this one.
  Holder("Cup", 7, "V", 1);
  EXPECT_EQ(TitlesHeld(ctx, "V"),
            (Lines{"Titles Held:", "  Cup (1 reign)", "", "Cup", "  1st reign",
                   "    Won:  Show 7 (0 defenses so far)", "          From: vacant"}));
  // Only retained lines: no reign is counted, nothing at all is listed.
  Holder("Cup", 8, "R", 0);
  EXPECT_TRUE(TitlesHeld(ctx, "R").empty());
  EXPECT_TRUE(TitlesHeld(ctx, "Nobody").empty());
}

TEST_F(TitleWorld, TagReignsNameThePartnerWhoseEntriesNeitherEndNorExtendIt) {
  Holder("Tag Belt", 4, "W", 1, "|B|", "Tag Match");
  Holder("Tag Belt", 4, "B", 1, "|W|", "Tag Match");
  Holder("Tag Belt", 6, "W", 0, "|B|", "Tag Match");
  Holder("Tag Belt", 6, "B", 0, "|W|", "Tag Match");
  Holder("Tag Belt", 9, "C", 1, "|D|", "Tag Match");
  Holder("Tag Belt", 9, "D", 1, "|C|", "Tag Match");
  // B's entries at cards 4 and 6 neither end W's reign nor add a defense, which leaves 1 defense
  // over 9 - 4 = 5 cards. The successor is read from C's entry, the first of card 9, since D's own
  // note would give "D and C".
  EXPECT_EQ(TitlesHeld(ctx, "W"),
            (Lines{"Titles Held:", "  Tag Belt (1 reign)", "", "Tag Belt", "  1st reign (with B)",
                   "    Won:  Show 4", "          From: vacant",
                   "    Lost: Show 9 (5 cards, 1 defense)", "          To:   C and D"}));
}

TEST_F(TitleWorld, FromAndToReadNotesTheGameWrappedWhole) {
  // The after parts keep the lines as the game wrapped them, joined by "||".
  const std::string cut80 = "(" + std::string(78, 'a') + "b";
  // The last case depends on this exact length. A break after 80 characters splits a word, so "b"
  // and "c" join to "bc", while the shorter lines are joined with a space.
  ASSERT_EQ(cut80.size(), 80u);
  const struct {
    const char* what;
    std::string before, after;  // the after parts of the change before W's reign and after it
    std::string from, to;
  } cases[] = {
      {"wrapped inside the holders", "(Al, Bo||and Cy won the Belt.)",
       "(Di, Ed||and Fy won the Belt.)", "Al, Bo and Cy", "Di, Ed and Fy"},
      {"wrapped before \" won the \"", "(Al and Bo||won the Belt.)", "(Di and Ed||won the Belt.)",
       "Al and Bo", "Di and Ed"},
      {"wrapped inside \" won the \"", "(Al and Bo won||the Belt.)", "(Di and Ed won||the Belt.)",
       "Al and Bo", "Di and Ed"},
      {"wrapped before \" retained the \"", "(Al and Bo||retained the Belt.)", "(Di won the Belt.)",
       "Al and Bo", "Di"},
      {"after the empty line, wrapped inside the title", "||(Al won the Big||Belt.)",
       "||(Di won the Big||Belt.)", "Al", "Di"},
      {"cut after exactly 80 characters", cut80 + "||c won the Belt.)",
       cut80 + "||c won the Belt.)", std::string(78, 'a') + "bc", std::string(78, 'a') + "bc"},
  };
  int title = 0;
  for (const auto& c : cases) {
    // Every case gets a title of its own, so that its three entries make one reign with one change
    // on either side.
    const std::string belt = "Belt " + std::to_string(++title);
    auto entry = [&](int card, const std::string& person, const std::string& after) {
      const std::string overview = "Show " + std::to_string(card);
      // The flag is 1 even where the note says retained, so the cases differ in the wording of the
      // note and not in the kind of entry.
      kav::testing::AppendEntry(
          fs, TitleExpandedName(belt),
          TitleHolderEntry{overview, card, "Singles Match", "", after, person, 1, ""});
      kav::testing::AppendEntry(fs, HolderExpandedName(person),
                                HolderTitleEntry{overview, card, "", after, belt, 1});
    };
    entry(1, "P", c.before);
    entry(2, "W", "(W won the Belt.)");
    entry(3, "N", c.after);
    const Lines held = TitlesHeld(ctx, "W");
    ASSERT_GE(held.size(), 3u) << c.what;
    // W's log keeps the belts of earlier cases, so just the last three lines, those of the newest
    // belt, are compared.
    EXPECT_EQ(Lines(held.end() - 3, held.end()),
              (Lines{"          From: " + c.from, "    Lost: Show 3 (1 card, 0 defenses)",
                     "          To:   " + c.to}))
        << c.what;
  }
}

TEST_F(TitleWorld, HoldersListTheLatestReignFirstWithARunningReignMarked) {
  // A defense before the first change belongs to no reign and must not appear in the table.
  Change("Big Title", 1, "Nobody yet", 0);
  Change("Big Title", 3, "A", 1);
  Change("Big Title", 5, "A", 0);
  Change("Big Title", 8, "B", 1);
  Change("Big Title", 9, "B", 0);
  Change("Big Title", 11, "B", 0);
  // The current card number closes the running reign for counting: 12 - 8 gives B "4+".
  dir.Write("card.inf", "12\r\n");
  const database::ListTable t = HoldersTable(ctx, "Big Title");
  EXPECT_EQ(t.columns, (Rows::value_type{"#", "Name", "Cards", "Defenses"}));
  // A won at card 3 and lost at card 8, which makes 5 cards with the defense at card 5. Numbers
  // count from the oldest reign, so the newest row has the highest.
  EXPECT_EQ(t.rows, (Rows{{"2", "B", "4+", "2"}, {"1", "A", "5", "1"}}));
  // With no title chosen the columns are still there, so a table can be drawn without rows.
  const database::ListTable empty = HoldersTable(ctx, "");
  EXPECT_EQ(empty.columns.size(), 4u);
  EXPECT_TRUE(empty.rows.empty());
}

TEST_F(TitleWorld, DefensesTextSelectsAReignAndTheChangeThatEndedIt) {
  Change("T", 1, "A", 1, "A won||in 5:00.", "(A won the T.)");
  Change("T", 2, "A", 0, "A beat X.", "(A retained the T.)");
  Change("T", 3, "B", 1, "B won.", "(B won the T.)");
  Change("T", 4, "B", 0, "B beat Y.", "");
  Change("T", 5, "C", 1, "C won.", "(C won the T.)||(C retained the U.)");
  // Builds the heading of one match. The suffixes are right for cards 1 to 20; card 21 would come
  // out as "21th".
  auto block = [](int card, const std::string& body) {
    return "At \"Show " + std::to_string(card) + "\" (" + std::to_string(card) +
           (card == 1   ? "st"
            : card == 2 ? "nd"
            : card == 3 ? "rd"
                        : "th") +
           " card):\r\n" + body;
  };
  // The "||" of a stored part becomes a line end, and an empty line closes the block.
  const std::string b1 = block(1, "A won\r\nin 5:00.\r\n(A won the T.)\r\n\r\n");
  const std::string b2 = block(2, "A beat X.\r\n(A retained the T.)\r\n\r\n");
  const std::string b3 = block(3, "B won.\r\n(B won the T.)\r\n\r\n");
  // The empty after part adds no line of its own.
  const std::string b4 = block(4, "B beat Y.\r\n\r\n");
  const std::string b5 = block(5, "C won.\r\n(C won the T.)\r\n(C retained the U.)\r\n\r\n");
  // Reign 0 means the whole log. Reign 1 runs from card 1 through card 3, the change that ended
  // it, so card 3 also opens reign 2. Ignoring defenses drops cards 2 and 4. Reign 4 is past the
  // last one and gives an empty text.
  const struct {
    int reign;
    bool ignore;
    std::string text;
  } cases[] = {
      {0, false, b1 + b2 + b3 + b4 + b5},
      {0, true, b1 + b3 + b5},
      {1, false, b1 + b2 + b3},
      {2, false, b3 + b4 + b5},
      {2, true, b3 + b5},
      {3, false, b5},
      {4, false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TitleDefenses(ctx, "T", c.reign, c.ignore), c.text) << c.reign << c.ignore;
  EXPECT_EQ(TitleDefenses(ctx, "Missing", 0, false), "");
}

TEST_F(TitleWorld, TitleListCountsMatchesAndChangesPerTitle) {
  AddTitle("World", 1);
  AddTitle("Tag \"Gold\"", 2);
  // This title has no log and a match type without a short name, so its row shows zeros and an
  // empty type.
  AddTitle("Odd", 7);
  Change("World", 1, "A", 1);
  Change("World", 2, "A", 0);
  Change("Tag \"Gold\"", 2, "B", 1);
  const database::ListTable t = TitleListTable(ctx);
  EXPECT_EQ(t.columns, (Rows::value_type{"Title Name", "Type", "Matches", "Changes"}));
  // Matches count all entries of the log, changes just those with flag 1: World has two entries
  // and one change.
  EXPECT_EQ(
      t.rows,
      (Rows{{"World", "SNG", "2", "1"}, {"Tag \"Gold\"", "TAG", "1", "1"}, {"Odd", "", "0", "0"}}));
}

}  // namespace
}  // namespace kav::history
