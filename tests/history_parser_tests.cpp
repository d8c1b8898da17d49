/*
 * Runs the card archive parse on small worlds written by hand and compares the files and logs it
 * leaves with exact expected text. Each test fills the roster and titles, writes an archive of
 * cards and their segments, parses it once and then reads the history folder, the logs or the
 * views built on them. The roster has to be complete before the parse, because participants it
 * does not know lose their names in the output. Larger tests cover title handovers and wrapped
 * title notes, and a table of single segments covers the edge cases of reading one match.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "history/parser.h"
#include "history/records.h"
#include "history/title_history.h"
#include "support/history_world.h"

namespace kav::history {
namespace {

using kav::testing::CardText;
using kav::testing::HistoryWorld;
using Files = std::vector<std::string>;

// The nine lines of a MatchEntry.
std::string MatchEntryText(const std::string& overview, int card, const std::string& header,
                           const std::string& summary, const std::string& result,
                           const std::string& after, const std::string& letter, int kind) {
  // Each field ends in CR LF even when it is empty, so a match with an empty result part still has
  // a line for it and the fields after it keep their places.
  return overview + "\r\n" + std::to_string(card) + "\r\n" + header + "\r\n" + summary + "\r\n" +
         result + "\r\n" + after + "\r\n" + letter + "\r\n" + std::to_string(kind) + "\r\n\r\n";
}

// The last line gets its CR LF too, so a comparison with a whole log also checks how the log ends.
std::string LinesText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

TEST(ParseCardArchive, WritesTheFourHistoryFileKindsWithHandovers) {
  HistoryWorld world;
  for (const char* name : {"X", "Y", "Z"}) world.AddWrestler(name);
  world.AddTitle("Big Title");
  const std::string r1 = "X pinned Y after a slam in 0:05:00.||";
  const std::string r2 = "X pinned Y in 0:04:00.||";
  const std::string r3 = "Y pinned Z in 0:03:00.||";
  // X wins the title on card 1 and retains it on card 2. Card 3 has no segments but still counts,
  // so the last match is on card 4, where Y retains a title that X was the last to hold.
  world.WriteArchive(
      {{{"Big Title Match", {"X pinned Y after a slam in 0:05:00.", "", "(X won the Big Title.)"}}},
       {{"Interview", {"X talks."}},
        {"Big Title Match", {"X pinned Y in 0:04:00.", "", "(X retained the Big Title.)"}}},
       {},
       {{"Big Title Match", {"Y pinned Z in 0:03:00.", "", "(Y retained the Big Title.)"}}}},
      {"Show One", "Show Two", "Show Three", "Show Four"});
  // A history file left from before the parse; it is absent from the expected list further down
  // because the parse starts with a cleared history folder.
  world.dir.Write("game/tempwlr/stale.dat", "old");
  for (const char* log : {"log1.log", "log12.log", "log123.log", "log.txt"})
    world.dir.Write(std::string("game/") + log, "x");

  std::vector<std::string> progress;
  // The three callbacks receive the caption with the number of steps, each step, and the end; all
  // of them go into one list so that their order is checked as well.
  ParseProgress shown{[&](std::string_view caption, int steps) {
                        progress.push_back(std::string(caption) + " " + std::to_string(steps));
                      },
                      [&](int step) { progress.push_back(std::to_string(step)); },
                      [&] { progress.push_back("closed"); }};
  ParseCardArchive(world.ctx, shown);

  // There is one step for each card, the empty third one included.
  EXPECT_EQ(progress, (std::vector<std::string>{"Parsing Cards... Please Wait... 4", "1", "2", "3",
                                                "4", "closed"}));
  // Z never held the title and so has a match file but no expanded log.
  EXPECT_EQ(world.HistoryFiles(), (Files{"Big Title_expanded.log", "Big Title_raw.log", "X.dat",
                                         "X_expanded.log", "Y.dat", "Y_expanded.log", "Z.dat"}));
  // Old logs with one or two characters after "log" are removed, while three characters, or none,
  // leave the file alone.
  EXPECT_FALSE(world.Exists("log1.log"));
  EXPECT_FALSE(world.Exists("log12.log"));
  EXPECT_TRUE(world.Exists("log123.log"));
  EXPECT_TRUE(world.Exists("log.txt"));

  const std::string a1 = "(X won the Big Title.)", a2 = "(X retained the Big Title.)",
                    a3 = "(Y retained the Big Title.)";
  // The note on card 4 says that Y retained the title, but the holder so far is X. The parse
  // therefore puts in a change of its own, with a made-up result and note, ahead of the match.
  const std::string handed = "The Big Title was handed over to Y",
                    handedNote = "(Y won the Big Title.)";
  // The last number in each summary piece is 1 in these title matches; the matches without a title
  // note further down have 0 there.
  EXPECT_EQ(
      world.Read("tempwlr\\X.dat"),
      MatchEntryText("Show One", 1, "Big Title Match", "[\\X:w:1\\]|[\\Y:l:1\\]", r1, a1, "w", 1) +
          MatchEntryText("Show Two", 2, "Big Title Match", "[\\X:w:1\\]|[\\Y:l:1\\]", r2, a2, "w",
                         1));
  EXPECT_EQ(
      world.Read("tempwlr\\Z.dat"),
      MatchEntryText("Show Four", 4, "Big Title Match", "[\\Y:w:1\\]|[\\Z:l:1\\]", r3, a3, "l", 1));
  // A raw record has six lines: show, card, result, after part, holder, and 1 for a new reign or 0
  // for a defense. The handover is a full record with 1, placed before Y's defense from the same
  // card.
  EXPECT_EQ(world.Read("tempwlr\\Big Title_raw.log"),
            LinesText({"Show One", "1", r1,          a1,  "X",         "1", "Show Two", "2",
                       r2,         a2,  "X",         "0", "Show Four", "4", handed,     handedNote,
                       "Y",        "1", "Show Four", "4", r3,          a3,  "Y",        "0"}));
  // The expanded title log adds the segment header after the card number and an empty line after
  // each record, which makes eight lines instead of six.
  EXPECT_EQ(world.Read("tempwlr\\Big Title_expanded.log"),
            LinesText({"Show One",  "1", "Big Title Match", r1,     a1,         "X", "1", "",
                       "Show Two",  "2", "Big Title Match", r2,     a2,         "X", "0", "",
                       "Show Four", "4", "Big Title Match", handed, handedNote, "Y", "1", "",
                       "Show Four", "4", "Big Title Match", r3,     a3,         "Y", "0", ""}));
  // A wrestler's own log has the layout of the raw log with the title in the holder's place. The
  // handover is the start of Y's reign here too.
  EXPECT_EQ(world.Read("tempwlr\\Y_expanded.log"),
            LinesText({"Show Four", "4", handed, handedNote, "Big Title", "1", "Show Four", "4", r3,
                       a3, "Big Title", "0"}));
  EXPECT_EQ(world.Read("tempwlr\\X_expanded.log"),
            LinesText({"Show One", "1", r1, a1, "Big Title", "1", "Show Two", "2", r2, a2,
                       "Big Title", "0"}));
  // Every line of every segment is logged in card order, the interview and the empty lines
  // included.
  EXPECT_EQ(world.Read("debug.log"),
            LinesText({"X pinned Y after a slam in 0:05:00.", "", "(X won the Big Title.)",
                       "X talks.", "X pinned Y in 0:04:00.", "", "(X retained the Big Title.)",
                       "Y pinned Z in 0:03:00.", "", "(Y retained the Big Title.)"}));

  // The views read what the parse wrote.
  EXPECT_EQ(HoldersTable(world.ctx, "Big Title").rows,
            (std::vector<std::vector<std::string>>{{"2", "Y", "0+", "1"}, {"1", "X", "3", "1"}}));
  // Y's reign began with the inserted handover and not with a win over X, so no previous holder is
  // named.
  EXPECT_EQ(TitlesHeld(world.ctx, "Y")[6], "          From: (handed over)");
}

// One segment's parse in a fresh world; the check sees the world afterwards.
struct SegmentCase {
  const char* what;
  std::string header;
  std::vector<std::string> lines;
  std::function<void(HistoryWorld&)> check;
  // Runs after the common roster is added and before the archive is written; a case that leaves it
  // empty skips this step.
  std::function<void(HistoryWorld&)> prepare = {};
};

TEST(ParseCardArchive, MatchesAgainstShowAMatchWithoutNotesOrEmptyLine) {
  // Without a note line and an empty line a match has its whole text in the after part: the
  // matches list shows that text instead of an empty result part.
  HistoryWorld world;
  for (const char* name : {"X", "Y"}) world.AddWrestler(name);
  // The first match has no empty line, so both of its lines are shown. The second has one, so only
  // the result before it is shown and the rating behind it is left out.
  world.WriteArchive({{{"Singles Match", {"X pinned Y after a long", "match in 0:05:00."}},
                       {"Singles Match", {"Y pinned X in 0:04:00.", "", "Match rating: 50%"}}}},
                     {"Show One"});
  ParseCardArchive(world.ctx, {});
  // MatchesAgainst takes its matches from the table this call leaves in the state, so the
  // computation for X has to come first.
  ComputeOpponentRecords(world.ctx, "X", kAllMatches);
  EXPECT_EQ(MatchesAgainst(world.ctx, "Y"),
            (std::vector<std::string>{
                "At \"Show One\" (1st card):", "X pinned Y after a long", "match in 0:05:00.", "",
                "At \"Show One\" (1st card):", "Y pinned X in 0:04:00.", ""}));
  // The history file keeps the parts as they are.
  EXPECT_NE(
      world.Read("tempwlr\\X.dat").find("\r\n\r\nX pinned Y after a long||match in 0:05:00.\r\n"),
      std::string::npos);
}

TEST(ParseCardArchive, TitleNotesTheGameWrappedAreReadWhole) {
  // Two notes of one title too long for a line: the first wrapped at a blank inside the title's
  // name, the second cut after exactly 80 characters, inside a word.
  HistoryWorld world;
  // The name has 3 + 41 = 44 characters, chosen together with the texts below so that the second
  // note fills its line exactly.
  const std::string cy = "Cy " + std::string(41, 'c');
  for (const std::string& name : {std::string("Al"), std::string("Bo"), cy})
    world.AddWrestler(name);
  world.AddTitle("Six Man Tag Team Title", 3);
  const std::string holders = "Al, Bo and " + cy;
  const std::string won = "(" + holders + " won the Six Man Tag";
  const std::string retained = "(" + holders + " retained the Six Man Ta";
  // The bracket, "Al, Bo and ", the long name and the rest add up to 1 + 11 + 44 + 24 = 80. At
  // this length the next line is joined without a blank, giving "Ta" + "g". The first note has
  // only 76 characters and gets a blank between "Tag" and "Team". A change to any of these texts
  // must keep both lengths on their sides of the limit.
  ASSERT_EQ(retained.size(), 80u);
  const std::string result = holders + " pinned X, Y and Z in 0:10:00.";
  world.WriteArchive({{{"Six Man Tag Match", {result, "", won, "Team Title.)"}}},
                      {{"Six Man Tag Match", {result, "", retained, "g Team Title.)"}}}},
                     {"Show One", "Show Two"});
  ParseCardArchive(world.ctx, {});

  // X, Y and Z are not on this roster, so all three losers end up in the one file of the empty
  // name, while each of the three holders has files of their own.
  EXPECT_EQ(world.HistoryFiles(),
            (Files{".dat", "Al.dat", "Al_expanded.log", "Bo.dat", "Bo_expanded.log", cy + ".dat",
                   cy + "_expanded.log", "Six Man Tag Team Title_expanded.log",
                   "Six Man Tag Team Title_raw.log"}));
  const std::string title = "Six Man Tag Team Title";
  // One line per note, after the line of the empty line that starts the after part.
  const std::string noTitle = " => , , 0\r\n";
  // Both ways of joining must give the same title name, or the second note would not count as a
  // defense of the first reign. The number at the end is 1 for the win and 0 for the defense.
  EXPECT_EQ(world.Read("titles.log"), noTitle + "(" + holders + " won the " + title + ".) => " +
                                          title + ", " + holders + ", 1\r\n" + noTitle + "(" +
                                          holders + " retained the " + title + ".) => " + title +
                                          ", " + holders + ", 0\r\n");
  // The history files keep the lines as the game wrote them.
  EXPECT_EQ(
      world.Read("tempwlr\\Six Man Tag Team Title_raw.log"),
      LinesText({"Show One", "1", result, "||" + won + "||Team Title.)", holders, "1", "Show Two",
                 "2", result, "||" + retained + "||g Team Title.)", holders, "0"}));
}

TEST(ParseCardArchive, AWrappedNoteThatAWholeNoteFollowsIsRead) {
  // The note boundary falls before the whole note, on the wrapped note's last line: the wrapped
  // note stays in the result part of the files, and is read all the same.
  HistoryWorld world;
  for (const char* name : {"Al", "Bo", "Cy"}) world.AddWrestler(name);
  world.AddTitle("Six Man Tag Team Title", 3);
  world.AddTitle("Big Title");
  const std::string result = "Al, Bo and Cy pinned X, Y and Z in 0:10:00.";
  const std::string wrapped = "(Al, Bo and Cy won the Six Man Tag";
  world.WriteArchive(
      {{{"Six Man Tag Match", {result, "", wrapped, "Team Title.)", "(Al won the Big Title.)"}}}},
      {"Show One"});
  ParseCardArchive(world.ctx, {});

  // The whole note starts the after part here, so no line without a title comes before the notes,
  // unlike in the test above.
  EXPECT_EQ(world.Read("titles.log"),
            "(Al, Bo and Cy won the Six Man Tag Team Title.) => Six Man Tag Team Title, Al, Bo and "
            "Cy, 1\r\n(Al won the Big Title.) => Big Title, Al, 1\r\n");
  // The four bars are two line breaks with the empty line between them. The raw record takes the
  // parts as they were split, so the wrapped note stands behind the result and the after part
  // holds the note of the other title.
  EXPECT_EQ(world.Read("tempwlr\\Six Man Tag Team Title_raw.log"),
            LinesText({"Show One", "1", result + "||||" + wrapped + "||Team Title.)",
                       "(Al won the Big Title.)", "Al, Bo and Cy", "1"}));
  // Bo stands in the middle of the list of holders and still gets the reign, with the other two as
  // partners. No one held the title before, so it came from vacant.
  EXPECT_EQ(TitlesHeld(world.ctx, "Bo"),
            (Files{"Titles Held:", "  Six Man Tag Team Title (1 reign)", "",
                   "Six Man Tag Team Title", "  1st reign (with Al and Cy)",
                   "    Won:  Show One (0 defenses so far)", "          From: vacant"}));
}

TEST(ParseCardArchive, SegmentEdgeCases) {
  // 74 letters and the 6 characters of " abcde" make 80. The line ends inside a word, which the
  // next line completes to "abcdefgh".
  const std::string eighty = std::string(74, 'a') + " abcde";
  const SegmentCase cases[] = {
      {"a bye writes only its debug lines",
       "Match",
       {"X pinned Y in 0:01:00.", "[BYE]"},
       [](HistoryWorld& w) {
         // The first line alone would read as a win for X, yet the bye line keeps the whole
         // segment out of the history. The debug lines are written all the same.
         EXPECT_TRUE(w.HistoryFiles().empty());
         EXPECT_EQ(w.Read("debug.log"), "X pinned Y in 0:01:00.\r\n[BYE]\r\n");
       }},
      {"no time",
       "Match",
       {"X pinned Y in 5:10."},
       [](HistoryWorld& w) {
         // The time has one colon where the matches that are read have two, as in 0:05:10, so the
         // text does not even reach parselog.txt.
         EXPECT_TRUE(w.HistoryFiles().empty());
         EXPECT_FALSE(w.Exists("parselog.txt"));
       }},
      {"interview",
       "Backstage Interview",
       {"X pinned Y in 0:01:00."},
       [](HistoryWorld& w) { EXPECT_TRUE(w.HistoryFiles().empty()); }},
      {"announcement",
       "Announcement",
       {"X pinned Y in 0:01:00."},
       [](HistoryWorld& w) { EXPECT_TRUE(w.HistoryFiles().empty()); }},
      {"manager and alias notes are removed before the reading",
       "Match",
       {"X (w/ M) defeated Z [as W] in 0:05:10."},
       [](HistoryWorld& w) {
         // The loser is found as Z, without the alias, and the winner's file is X.dat, without the
         // manager. The entry itself keeps the text with both notes.
         EXPECT_EQ(w.Read("parselog_leftover.txt"), "Found next: Z\r\n");
         EXPECT_EQ(w.HistoryFiles(), (Files{"X.dat", "Z.dat"}));
         EXPECT_NE(w.Read("tempwlr\\Z.dat").find("\r\nX (w/ M) defeated Z [as W] in 0:05:10.\r\n"),
                   std::string::npos);
       }},
      {"card names become roster names, later pairs seeing earlier ones",
       "Match",
       {"Z pinned Q in 0:01:00."},
       [](HistoryWorld& w) {
         // The debug log is written with the names as the card has them, before the replacement.
         EXPECT_EQ(w.Read("debug.log"), "Z pinned Q in 0:01:00.\r\n");
         EXPECT_EQ(w.HistoryFiles(), (Files{"Q.dat", "Zed Prime.dat"}));
         EXPECT_EQ(w.Read("tempwlr\\Zed Prime.dat"),
                   MatchEntryText("Show", 1, "Match", "[\\Zed Prime:w:0\\]|[\\Q:l:0\\]", "",
                                  "Zed Prime [as Zed] [as Z] pinned Q in 0:01:00.", "w", 1));
       },
       [](HistoryWorld& w) {
         // The order of the pairs matters. The first turns Z into "Zed [as Z]", and the second
         // then finds Zed in that result and makes "Zed Prime [as Zed] [as Z]". The alias notes
         // are dropped for the reading, so the summary has just Zed Prime.
         w.AddCardName("Z", "Zed");
         w.AddCardName("Zed", "Zed Prime");
       }},
      {"the keyword order decides, not the place in the text",
       "Match",
       {"X, who defeated Y before, pinned Z in 0:01:00."},
       [](HistoryWorld& w) {
         // "pinned" is tried before "defeated" although it comes later in the sentence, so Z is
         // the loser and Y gets no file.
         EXPECT_EQ(w.Read("parselog_leftover.txt"), "Found next: Z\r\n");
         EXPECT_FALSE(w.Exists("tempwlr\\Y.dat"));
       }},
      {"a draw reading replaces the win reading",
       "Match",
       {"X and Y battled to a draw after X pinned Y in 0:10:00."},
       [](HistoryWorld& w) {
         // The two sides of a draw have different letters, d for the first and e for the second,
         // which keeps them apart as opponents. The kind is -1 instead of the 1 of a singles win.
         const std::string x = w.Read("tempwlr\\X.dat");
         EXPECT_NE(x.find("[\\X:d:0\\]|[\\Y:e:0\\]"), std::string::npos) << x;
         EXPECT_NE(x.find("\r\nd\r\n-1\r\n\r\n"), std::string::npos) << x;
         EXPECT_NE(w.Read("tempwlr\\Y.dat").find("\r\ne\r\n-1\r\n\r\n"), std::string::npos);
       }},
      {"a line of exactly 80 characters joins the next without a blank",
       "Match",
       {eighty, "fgh stood still for 0:01:00."},
       [eighty](HistoryWorld& w) {
         EXPECT_EQ(w.Read("parselog.txt"), eighty + "fgh stood still for 0:01:00.\r\n");
       }},
      {"a sentence that never ends is empty",
       "Match",
       {"X pinned Y in 0:01:00"},
       [](HistoryWorld& w) { EXPECT_EQ(w.Read("parselog.txt"), "\r\n"); }},
      {"note boundary 0 leaves every line to the after part",
       "Match",
       {"X pinned Y in 0:01:00.", "What a match."},
       [](HistoryWorld& w) {
         // Neither line is empty or a title note, so no boundary is found: the result line stays
         // empty and both lines go to the after part, joined by two bars.
         EXPECT_EQ(w.Read("tempwlr\\X.dat"),
                   MatchEntryText("Show", 1, "Match", "[\\X:w:0\\]|[\\Y:l:0\\]", "",
                                  "X pinned Y in 0:01:00.||What a match.", "w", 1));
       }},
      {"the when-clause is cut before the keyword search",
       "Match",
       {"X defeated Y when X pinned Y in 0:01:00."},
       [](HistoryWorld& w) { EXPECT_EQ(w.Read("parselog_leftover.txt"), "Found next: Y\r\n"); }},
      {"an unknown participant goes to the file of the empty name",
       "Match",
       {"X pinned Nobody in 0:01:00."},
       [](HistoryWorld& w) {
         // Nobody is not on the roster. The summary piece keeps the losing letter but has no name,
         // and the entry goes to ".dat", the empty name with its ending.
         EXPECT_EQ(w.HistoryFiles(), (Files{".dat", "X.dat"}));
         EXPECT_EQ(w.Read("tempwlr\\.dat"),
                   MatchEntryText("Show", 1, "Match", "[\\X:w:0\\]|[\\:l:0\\]", "",
                                  "X pinned Nobody in 0:01:00.", "l", 1));
       }},
      {"a double quote becomes two apostrophes in the file name",
       "Match",
       {"\"Q\" Man pinned X in 0:01:00."},
       [](HistoryWorld& w) {
         EXPECT_EQ(w.HistoryFiles(), (Files{"''Q'' Man.dat", "X.dat"}));
       },
       [](HistoryWorld& w) { w.AddWrestler("\"Q\" Man"); }},
      {"names that try to leave the folder stay inside it",
       "Match",
       {"..\\..\\evil pinned X in 0:01:00.", "", "(..\\..\\evil won the ../../Belt.)"},
       [](HistoryWorld& w) {
         // Log lines still waiting would be missing from the walk, so they are written out first.
         w.fs.FlushLogs();
         std::size_t outside = 0;
         for (const auto& e : std::filesystem::recursive_directory_iterator(w.dir.Path())) {
           if (!e.is_regular_file()) continue;
           const auto parent = e.path().parent_path();
           // Two folders are allowed: tempwlr for the history files and the game folder itself,
           // where the parse keeps its general logs.
           if (parent != w.dir.Path() / "game" / "tempwlr" && parent != w.dir.Path() / "game")
             ++outside;
         }
         EXPECT_EQ(outside, 0u);
         EXPECT_EQ(w.HistoryFiles(),
                   (Files{"..%2F..%2FBelt_expanded.log", "..%2F..%2FBelt_raw.log",
                          "..%5C..%5Cevil.dat", "..%5C..%5Cevil_expanded.log", "X.dat"}));
       },
       [](HistoryWorld& w) { w.AddWrestler("..\\..\\evil"); }},
      {"an unclosed manager note ends its removal",
       "Match",
       {"X (w/ M defeated Y in 0:01:00."},
       [](HistoryWorld& w) { EXPECT_TRUE(w.Exists("tempwlr\\Y.dat")); }},
  };
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case keeps the appended logs and history files of one case out of the
    // next.
    HistoryWorld world;
    // M, W and Nobody appear in the cases but are not on this roster; adding them would change
    // what those cases show.
    for (const char* name : {"X", "Y", "Z", "Q"}) world.AddWrestler(name);
    world.AddWrestler("Zed Prime");
    if (c.prepare) c.prepare(world);
    // The segment is the only one on the only card, which is why the expected entries all say Show
    // and card 1.
    world.WriteArchive({{{c.header, c.lines}}}, {"Show"});
    ParseCardArchive(world.ctx);
    c.check(world);
  }
}

}  // namespace
}  // namespace kav::history
