/*
 * Checks the ranking rules, filters and column layout of the ratings table, and the text report
 * made from the same points records. A test creates its own Table, adds wrestlers, weight classes
 * and points records to its database, then compares the whole rows or lines that come back. The
 * table takes gender and weight class as arguments, whereas the report reads both from the shared
 * view, so a test that changes the view must do so before it builds. The last test goes one step
 * further and exports the report to a real file, with a stand-alone recorder in place of the
 * viewer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranklet/ratings_and_contenders.h"
#include "ratings/ratings_report.h"
#include "ratings/ratings_table.h"
#include "support/ratings_world.h"

namespace kav::ratings {
namespace {

using database::RatingsType;
using kav::testing::NewPoints;
using kav::testing::RatingsWorld;
using Lines = std::vector<std::string>;

// Column 0 (rank) and column 1 (name) of every row.
std::vector<std::pair<std::string, std::string>> RankAndName(const database::ListTable& t) {
  // Reads two cells of each row, the fewest a table has: without the record its columns are just
  // "#" and "Entry".
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& row : t.rows) out.emplace_back(row[0], row[1]);
  return out;
}

// A plain helper created inside a test, not a gtest fixture, so one test can hold two separate
// worlds, as the rank test does with t and names.
struct Table : RatingsWorld {
  RankletView view;
  // The defaults filter nothing by gender or class: 2 admits every gender value used here, even a
  // mixed team's -2, and 0 admits all weight classes.
  database::ListTable Build(int sortKey = 0, bool inverted = false, int gender = 2, int wc = 0) {
    return BuildRatingsTable(db, gender, wc, db.singles, sortKey, inverted, view);
  }
  Lines ReportRows(int sortKey = 0, bool inverted = false) {
    // The six lines skipped are type, gender, weight class, a blank, the heading and the hyphens.
    // They must be there even when no entry passes the filters, or begin() + 6 would run past the
    // end.
    Lines lines = RatingsReportLines(db, RatingsType::Singles, sortKey, inverted, view);
    return Lines(lines.begin() + 6, lines.end());  // after the heading and the hyphens
  }
};

TEST(RatingsTableRanks, TiedRowsAfterTheFirstShowNoNumber) {
  Table t;
  t.AddPoints(t.db.singles, {.name = "A", .rating = 900});
  t.AddPoints(t.db.singles, {.name = "B", .rating = 800});
  t.AddPoints(t.db.singles, {.name = "C", .rating = 800});
  t.AddPoints(t.db.singles, {.name = "D", .rating = 700});
  using Rows = std::vector<std::pair<std::string, std::string>>;
  // A rank is the row's position, not a count of distinct ratings: B and C share 800, C's number
  // stays blank, and D in the fourth row gets 4, not 3.
  EXPECT_EQ(RankAndName(t.Build()), (Rows{{"1", "A"}, {"2", "B"}, {"", "C"}, {"4", "D"}}));
  // Inverting reverses the tied rows too, so C now comes before B and carries the number 2.
  EXPECT_EQ(RankAndName(t.Build(0, true)), (Rows{{"1", "D"}, {"2", "C"}, {"", "B"}, {"4", "A"}}));

  Table names;
  names.AddPoints(names.db.singles, {.name = "Same"});
  names.AddPoints(names.db.singles, {.name = "Same"});
  names.AddPoints(names.db.singles, {.name = "Other"});
  // Sorting by name has no ties: the two equal names are still numbered 2 and 3.
  EXPECT_EQ(RankAndName(names.Build(1)), (Rows{{"1", "Other"}, {"2", "Same"}, {"3", "Same"}}));
}

TEST(RatingsTableRanks, EachSortKeyTiesOnItsOwnKey) {
  Table t;
  // Equal wins but different losses: different WinsKeys. Equal losses; equal draws and wins but
  // different losses: different DrawsKeys. Streaks -1, -1, 3.
  t.AddPoints(t.db.singles,
              {.name = "A", .rating = 5, .wins = 4, .losses = 2, .draws = 1, .streak = -1});
  t.AddPoints(t.db.singles,
              {.name = "B", .rating = 5, .wins = 4, .losses = 3, .draws = 1, .streak = -1});
  t.AddPoints(t.db.singles,
              {.name = "C", .rating = 1, .wins = 1, .losses = 3, .draws = 0, .streak = 3});
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(RankAndName(t.Build(0)), (Rows{{"1", "A"}, {"", "B"}, {"3", "C"}}));
  EXPECT_EQ(RankAndName(t.Build(2)), (Rows{{"1", "A"}, {"2", "B"}, {"3", "C"}}));
  // By losses, the most come first: B and C tie at 3 although their wins differ, and A with 2 gets
  // the third number.
  EXPECT_EQ(RankAndName(t.Build(3)), (Rows{{"1", "B"}, {"", "C"}, {"3", "A"}}));
  EXPECT_EQ(RankAndName(t.Build(4)), (Rows{{"1", "A"}, {"2", "B"}, {"3", "C"}}));
  // Streaks sort with their sign, so 3 comes before -1, and the two rows at -1 share rank 2.
  EXPECT_EQ(RankAndName(t.Build(5)), (Rows{{"1", "C"}, {"2", "A"}, {"", "B"}}));
  // Inverted by streak: the first row is numbered 1 whatever its streak.
  EXPECT_EQ(RankAndName(t.Build(5, true)), (Rows{{"1", "B"}, {"", "A"}, {"3", "C"}}));
}

TEST(RatingsTableColumns, WithAndWithoutTheRecord) {
  Table t;
  t.AddPoints(
      t.db.singles,
      {.name = "A", .rating = 1, .matches = 9, .wins = 5, .losses = 3, .draws = 1, .streak = -2});
  database::ListTable r = t.Build();
  EXPECT_EQ(r.columns, (Lines{"#", "Entry", "Wins", "Losses", "Draw", "Streak"}));
  EXPECT_EQ(r.rows, (std::vector<Lines>{{"1", "A", "5", "3", "1", "-2"}}));
  // The window lays them out: the name to the left, the numbers to the right.
  const std::vector<ui::Column> shown = ranklet::RatingsColumns(r, true);
  const std::vector<std::pair<std::string, int>> expected = {
      {"#", 30}, {"Entry", 230}, {"Wins", 40}, {"Losses", 50}, {"Draw", 40}, {"Streak", 50}};
  // Stops the test on a wrong count, since the loop indexes both lists by the expected size.
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t c = 0; c < expected.size(); ++c) {
    EXPECT_EQ(shown[c].text, expected[c].first);
    EXPECT_EQ(shown[c].width, expected[c].second);
    EXPECT_EQ(shown[c].align, c == 1 ? ui::Align::Left : ui::Align::Right);
  }
  t.view.showRecord = 0;
  r = t.Build();
  EXPECT_EQ(r.columns, (Lines{"#", "Entry"}));
  const std::vector<ui::Column> narrow = ranklet::RatingsColumns(r, false);
  ASSERT_EQ(narrow.size(), 2u);
  // The name column takes over the width of the four dropped columns: 230 + 40 + 50 + 40 + 50 =
  // 410.
  EXPECT_EQ(narrow[1].width, 410);
  EXPECT_EQ(narrow[1].align, ui::Align::Left);
  EXPECT_EQ(r.rows, (std::vector<Lines>{{"1", "A"}}));
}

TEST(RatingsTableFilters, GenderWeightClassMatchesAndBrand) {
  Table t;
  const int light = t.AddWeightClass("Light", 100, 200);
  const int heavy = t.AddWeightClass("Heavy", 201, 999);
  // A class set on the wrestler outranks the weight: at 300 this one lies outside Light's 100 to
  // 200 but is still listed there, and not under Heavy.
  t.AddWrestler(
      {.name = "Special Light", .weight = 300, .weightClassIndex = light, .brandIndex = 1});
  t.AddWrestler({.name = "Special Heavy", .weight = 150, .weightClassIndex = heavy});
  // Edge has no class of its own and weighs exactly Light's upper limit, which shows that the
  // limit is inclusive.
  t.AddWrestler({.name = "Edge", .weight = 200, .brandIndex = 1});
  t.AddWrestler({.name = "Woman", .gender = 1});
  t.AddPoints(t.db.singles, {.name = "Special Light", .rating = 9, .maxWeight = 300});
  t.AddPoints(t.db.singles, {.name = "Special Heavy", .rating = 8, .maxWeight = 150});
  t.AddPoints(t.db.singles, {.name = "Edge", .rating = 7, .maxWeight = 200});
  t.AddPoints(t.db.singles, {.name = "Woman", .rating = 6, .maxWeight = 150, .gender = 1});
  t.AddPoints(t.db.singles,
              {.name = "Mixed Team", .rating = 5, .maxWeight = 150, .gender = -2, .brandIndex = 1});
  // With no matches, this entry appears in none of the lists below.
  t.AddPoints(t.db.singles, {.name = "Idle", .rating = 4, .matches = 0});

  auto names = [](const database::ListTable& r) {
    Lines n;
    for (const auto& row : r.rows) n.push_back(row[1]);
    return n;
  };
  EXPECT_EQ(names(t.Build()),
            (Lines{"Special Light", "Special Heavy", "Edge", "Woman", "Mixed Team"}));
  // The mixed team's gender of -2 equals neither 0 nor 1, so it drops out of both single-gender
  // lists.
  EXPECT_EQ(names(t.Build(0, false, 0)), (Lines{"Special Light", "Special Heavy", "Edge"}));
  EXPECT_EQ(names(t.Build(0, false, 1)), (Lines{"Woman"}));
  EXPECT_EQ(names(t.Build(0, false, 2, light)),
            (Lines{"Special Light", "Edge", "Woman", "Mixed Team"}));
  EXPECT_EQ(names(t.Build(0, false, 2, heavy)), (Lines{"Special Heavy"}));

  // A team is judged by its own brand in the table, and left out of the report.
  t.view.brandFilter = 1;
  // Special Light and Edge pass through the brand of the wrestler of that name, as their points
  // records are given none.
  EXPECT_EQ(names(t.Build()), (Lines{"Special Light", "Edge", "Mixed Team"}));
  const Lines report = t.ReportRows();
  ASSERT_EQ(report.size(), 2u);
  // Ranks count only the rows that are left: Edge, third by rating, is second once Special Heavy
  // is filtered out.
  EXPECT_TRUE(report[1].starts_with("   2  Edge")) << report[1];
  t.view.brandFilter = -1;  // no brand selected: nothing
  EXPECT_TRUE(t.Build().rows.empty());
  EXPECT_TRUE(t.ReportRows().empty());
}

TEST(RatingsReportText, HeaderHeadingAndRows) {
  Table t;
  t.AddWeightClass("Cruiser", 0, 215);
  t.AddWeightClass("Heavy", 216, 400);
  t.AddPoints(t.db.tag, {.name = "Al A and Bo B",
                         .rating = 3,
                         .matches = 20,
                         .wins = 12,
                         .losses = 7,
                         .draws = 1,
                         .streak = -1});
  // Ties with the first team at 3, so its rank is blank. The six digits overrun the four places
  // for wins by two, and the gap before the losses shrinks from six blanks to four, so the later
  // figures keep their columns.
  t.AddPoints(t.db.tag, {.name = "Zed", .rating = 3, .matches = 1, .wins = 123456, .streak = 2});
  t.view.genderFilter = 2;
  EXPECT_EQ(RatingsReportLines(t.db, RatingsType::TagTeam, 0, false, t.view),
            (Lines{"Ratings Type: Tag Team Ratings", "Current Gender: All",
                   "Weightclass: All (up to 999lbs)", "",
                   "Rank  Entry                                      Wins   Losses Draws  Streak",
                   std::string(79, '-'),
                   "   1  Al A and Bo B                                12      7      1     -1",
                   "      Zed                                        123456    0      0      2"}));

  // Each case gives type, gender filter and weight class, then the three texts expected. A gender
  // of 7 reads "All" just as 2 does, and a class that starts at 0 shows only its upper limit.
  const std::vector<std::tuple<RatingsType, int, int, std::string, std::string, std::string>>
      heads = {
          {RatingsType::Singles, 0, 1, "Singles Ratings", "Male Only", "Cruiser (up to 215lbs)"},
          {RatingsType::SixMan, 1, 2, "Six Man Tag Ratings", "Female Only",
           "Heavy (216lbs to 400lbs)"},
          {RatingsType::Overall, 7, 0, "Overall Ratings", "All", "All (up to 999lbs)"},
      };
  for (const auto& [type, gender, wc, name, genderText, classText] : heads) {
    t.view.genderFilter = gender;
    t.view.currentWeightClass = wc;
    const Lines lines = RatingsReportLines(t.db, type, 0, false, t.view);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Ratings Type: " + name);
    EXPECT_EQ(lines[1], "Current Gender: " + genderText);
    EXPECT_EQ(lines[2], "Weightclass: " + classText);
  }
}

TEST(RatingsReportText, LongNamesMoveTheFiguresToTheNextLine) {
  Table t;
  // 43 characters fill the name column exactly: 4 for the rank, 2 blanks and 43 make 49, where the
  // figures start. One character more and the figures go to a line of their own, indented by 49
  // blanks, so two entries give three lines.
  const std::string name43(43, 'n');
  const std::string name44(44, 'm');
  t.AddPoints(t.db.singles, {.name = name43, .rating = 2, .wins = 10});
  t.AddPoints(t.db.singles, {.name = name44, .rating = 1, .wins = 10});
  EXPECT_EQ(t.ReportRows(),
            (Lines{"   1  " + name43 + "  10      0      0      0", "   2  " + name44,
                   std::string(49, ' ') + "  10      0      0      0"}));
  EXPECT_EQ(RightAlign(7, 4), "   7");
  EXPECT_EQ(RightAlign(-1, 4), "  -1");
  // The width is a minimum: a longer number is kept whole, never cut.
  EXPECT_EQ(RightAlign(12345, 4), "12345");
  EXPECT_EQ(RightAlign(1234, 4), "1234");
}

TEST(RatingsReportFile, WrittenInThePluginFolderAndOpened) {
  Table t;
  t.AddPoints(t.db.singles, {.name = "A", .rating = 1});
  std::vector<std::string> opened;
  // Records the path instead of starting a viewer. The lambda holds opened by reference, so the
  // list must still exist whenever an export runs.
  t.fs.SetViewerStarter(
      [&](std::string_view path, const std::filesystem::path&) { opened.emplace_back(path); });
  // A file already in place must be replaced, not added to: the text read back has to begin with
  // the new header and end with the new row.
  t.dir.Write("plugin/ratings.tmp", "old contents that are longer than the new report\r\n");
  EXPECT_TRUE(ExportRatingsReport(t.fs, t.db, "plugin", RatingsType::Singles, 0, false, t.view));
  EXPECT_EQ(opened, (Lines{"plugin\\ratings.tmp"}));
  const std::string text = t.dir.Read("plugin/ratings.tmp");
  EXPECT_TRUE(text.starts_with("Ratings Type: Singles Ratings\r\nCurrent Gender: All\r\n")) << text;
  // The name "A" is padded with 42 blanks to the 43 of its column, and the last line ends in a
  // line break too.
  EXPECT_TRUE(text.ends_with("   1  A" + std::string(42, ' ') + "   0      0      0      0\r\n"))
      << text;

  // A folder that does not exist: nothing is written, the caller is told, and no viewer shows
  // an old file as if it were the report.
  EXPECT_FALSE(ExportRatingsReport(t.fs, t.db, "missing", RatingsType::Singles, 0, false, t.view));
  // Still the one path from the first export.
  EXPECT_EQ(opened.size(), 1u);
  // An assertion that ends the test, because the next line dereferences the result.
  ASSERT_TRUE(t.fs.LastSaveProblem());
  EXPECT_NE(t.fs.LastSaveProblem()->file.find("ratings.tmp"), std::string::npos);
  EXPECT_FALSE(t.dir.Exists("missing/ratings.tmp"));
}

}  // namespace
}  // namespace kav::ratings
