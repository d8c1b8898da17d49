/*
 * Checks ratings results against a generated game folder on disk, using the card files and the
 * per-entry logs as independent evidence. The fixture generates the game before each test. The
 * first test builds a contender list, reconciles it with the logs and the archive, then appends
 * one card and rebuilds, so that the change in totals comes from a match whose result is known.
 * The second test compares the ratings table with the entries in the database, then checks that
 * the exported report shows the same leader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "database/card_archive.h"
#include "ratings/contenders.h"
#include "ratings/rank_contenders.h"
#include "ratings/ratings_report.h"
#include "ratings/ratings_table.h"
#include "support/chronix_game.h"
#include "support/ratings_game.h"
#include "support/temp_dir.h"

namespace kav::ratings {
namespace {

using database::CardArchiveReader;
using database::CardFileName;
using database::kCardsPerFile;
using database::ReadSegmentAt;
using kav::testing::RatingsGame;
using kav::testing::TempDir;
using Lines = std::vector<std::string>;

// Only text closed by CR LF counts as a line: "a\r\n\r\nb" gives "a" and "", and the unterminated
// "b" is dropped.
Lines SplitLines(const std::string& bytes) {
  Lines lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const auto end = bytes.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The points that an entry's log explains: the sum over its "Logging ..." headers.
int LoggedPoints(const std::string& log) {
  int sum = 0;
  for (const std::string& line : SplitLines(log)) {
    if (!line.starts_with("Logging ")) continue;
    // The singular wording is matched as a whole; other headers have their number parsed.
    if (line.starts_with("Logging 1 point for ")) {
      sum += 1;
    } else {
      // "Logging " is 8 characters long, so the parse starts at the number and stops at the space
      // after it: "Logging 8 points for ..." adds 8.
      sum += std::stoi(line.substr(8));
    }
  }
  return sum;
}

// The total shown at the end of a contender line "name (+12)".
int ShownTotal(const std::string& line) {
  // Searching from the right keeps a parenthesis inside a name from being taken for the total. The
  // parse accepts a sign, so "name (+12)" gives 12.
  const auto open = line.rfind(" (");
  return std::stoi(line.substr(open + 2));
}

class RatingsGeneratedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = kav::testing::GenerateGame(dir_.Path(), 3, 150, 90);
    ASSERT_FALSE(folder_.empty()) << "the game generator failed";
  }
  // Appends one card to the archive: card.inf counts it, and it goes to the end of its file.
  void AppendCard(const std::string& cardText) {
    platform::FileSystem fs(folder_);
    // The count is read before card.inf is rewritten, because both the new count and the choice of
    // card file derive from it.
    const int cards = CardArchiveReader(fs).CardCount();
    // The fixture's reads and writes take paths relative to the temporary directory, while folder_
    // includes that directory.
    const auto relative = std::filesystem::relative(folder_, dir_.Path()).string() + "/";
    dir_.Write(relative + "card.inf", std::to_string(cards + 1) + "\r\n");
    const std::string file = relative + CardFileName(cards + 1);
    dir_.Write(file, dir_.Read(file) + cardText);
  }

  TempDir dir_;
  std::filesystem::path folder_;
};

TEST_F(RatingsGeneratedGame, ContendersPointsLogsAndTitleMatchesAgreeWithTheArchive) {
  std::string holder, contender, titleName;
  int before0 = 0, before1 = 0;
  std::size_t matchesBefore = 0;
  {
    // This game lives only in the inner block. What the second half needs is copied to the outer
    // variables, since references into its database end with it.
    RatingsGame game(folder_);
    const int t = game.FirstHeldTitle(1);
    ASSERT_GT(t, 0);
    const std::optional<Lines> list = BuildContenders(game.fs, game.db, 5, t, game.state);
    ASSERT_TRUE(list.has_value());
    const database::Title& title = game.db.titles[t];
    const database::ContenderTable& table = title.contenders;
    ASSERT_GE(table.count, 1);
    holder = title.holder.Str();
    titleName = title.displayName.Str();
    // Entry 1 is the first contender in table order, not necessarily the best ranked;
    // contenderOrder maps a rank to its entry.
    contender = table.entries[1].name.Str();

    // The list: the champion, the separator, then the contenders best first with their totals.
    ASSERT_EQ(list->size(), 2u + table.count);
    EXPECT_EQ((*list)[0], "Champion: " + holder);
    EXPECT_EQ((*list)[1], kContenderSeparator);
    for (int p = 1; p <= table.count; ++p) {
      const int entry = game.state.contenderOrder[p];
      // Rows 0 and 1 hold the champion and the separator, so rank p stands at row 1 + p.
      EXPECT_EQ((*list)[1 + p],
                ContenderLine(table.entries[entry].name.View(), table.entries[entry].total));
      if (p > 1) {
        // Row p holds the contender ranked just above row 1 + p: for p = 2, rows 2 and 3 are
        // compared. Equal totals are allowed.
        EXPECT_GE(ShownTotal((*list)[p]), ShownTotal((*list)[1 + p]));
      }
    }

    // Every point is explained in the log of the entry that won or lost it.
    for (int j = 0; j <= table.count; ++j) {
      // Log numbers follow entry numbers, not ranks, and start at 0 for the champion.
      std::string log;
      game.fs.ReadAll("log" + std::to_string(j) + ".log", log);
      EXPECT_EQ(LoggedPoints(log), table.entries[j].total) << "entry " << j;
    }

    // The title's matches are exactly the archive's lines that note the title.
    std::size_t noted = 0;
    std::string bytes;
    const int cards = CardArchiveReader(game.fs).CardCount();
    // Each step lands on the first card of the next file, so no file is counted twice.
    for (int c = 1; c <= cards; c += kCardsPerFile) {
      game.fs.ReadAll(CardFileName(c), bytes);
      for (const std::string& line : SplitLines(bytes))
        if (line.find(titleName + ".)") != std::string::npos) ++noted;
    }
    EXPECT_EQ(title.matches.size(), noted);
    EXPECT_GT(noted, 0u);
    for (const database::TitleMatch& m : title.matches) {
      // Equal counts alone could hide wrong positions, so each recorded position must also lead to
      // a segment that notes the title.
      const auto segment = ReadSegmentAt(game.fs, m.fileName, m.position);
      ASSERT_TRUE(segment.has_value());
      bool names = false;
      for (const std::string& line : segment->Lines())
        names = names || line.find(titleName + ".)") != std::string::npos;
      EXPECT_TRUE(names) << m.fileName << " " << m.position;
    }
    before0 = table.entries[0].total;
    before1 = table.entries[1].total;
    matchesBefore = title.matches.size();
  }

  // One more card: the champion pins the first contender with a move and keeps the title.
  const std::vector<std::string> segment = {
      holder + " pinned " + contender + " with the Test Drop in 0:10:00.", "",
      "(" + holder + " retained the " + titleName + ".)"};
  // The 3 counts the segment's lines, including the blank one. The 5 is the card's total: those 3
  // plus the count line and the header.
  std::string card = "5\r\n3\r\nSingles Match\r\n";
  for (const std::string& line : segment) card += line + "\r\n";
  AppendCard(card);

  // A new game is loaded from the folder so that the ratings include the appended card.
  RatingsGame game(folder_);
  const int t = game.FirstHeldTitle(1);
  ASSERT_TRUE(BuildContenders(game.fs, game.db, 5, t, game.state).has_value());
  const database::Title& title = game.db.titles[t];
  // The totals are comparable only if entry 1 is still the same contender.
  ASSERT_EQ(title.contenders.entries[1].name.Str(), contender);
  EXPECT_EQ(title.contenders.entries[0].total, before0 + 8);  // the champion's weight: 2 x 4
  // The loser gives up what the winner gains: with 12 and 3 before, the totals would become 20 and
  // -5.
  EXPECT_EQ(title.contenders.entries[1].total, before1 - 8);
  ASSERT_EQ(title.matches.size(), matchesBefore + 1);
  // The appended card is the newest, so its match must be the last one recorded.
  const auto last =
      ReadSegmentAt(game.fs, title.matches.back().fileName, title.matches.back().position);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->Line(1), segment[0]);

  std::string log0;
  game.fs.ReadAll("log0.log", log0);
  EXPECT_TRUE(log0.ends_with("Logging 8 points for " + holder + " against " + contender +
                             " for:\r\n" + segment[0] + "\r\n\r\n" + segment[2] + "\r\n\r\n"))
      << log0.substr(log0.size() > 600 ? log0.size() - 600 : 0);
}

TEST_F(RatingsGeneratedGame, RatingsTableAndReportShowTheRatedEntries) {
  RatingsGame game(folder_);
  RankletView view;
  const database::ListTable table =
      BuildRatingsTable(game.db, 2, 0, game.db.singles, 0, false, view);
  int rated = 0;
  // Entries are numbered from 1, and those without matches get no row in the table.
  for (int e = 1; e <= game.db.singles.entryCount; ++e)
    if (game.db.singles.entries[e].matches != 0) ++rated;
  ASSERT_EQ(static_cast<int>(table.rows.size()), rated);
  ASSERT_GT(rated, 0);
  EXPECT_EQ(table.rows[0][0], "1");
  // Column 0 is the rank and column 1 the name; rankingOrder[1] gives the entry number of the
  // leader.
  EXPECT_EQ(table.rows[0][1], game.db.singles.entries[game.db.singles.rankingOrder[1]].name.Str());

  // The do-nothing starter keeps the export from opening a viewer during the test.
  game.fs.SetViewerStarter([](std::string_view, const std::filesystem::path&) {});
  ExportRatingsReport(game.fs, game.db, game.run.pluginDataFolder, database::RatingsType::Singles,
                      0, false, view);
  std::string report;
  ASSERT_TRUE(game.fs.ReadAll("KAVRNKLT\\ratings.tmp", report));
  const Lines lines = SplitLines(report);
  // Six lines precede the first row, so 10 rated entries need at least 16 lines, and lines[6] is
  // the leader's.
  ASSERT_GE(lines.size(), 6u + rated);
  EXPECT_EQ(lines[0], "Ratings Type: Singles Ratings");
  EXPECT_EQ(lines[2], "Weightclass: All (up to 999lbs)");
  EXPECT_TRUE(lines[6].starts_with("   1  " + table.rows[0][1])) << lines[6];
}

}  // namespace
}  // namespace kav::ratings
