// A title's lineage from its history files, against the Holders table of the Chronix, and the
// titles export built from it (Windows-1252 names in, UTF-8 out).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/exports.h"
#include "commands/output_formats.h"
#include "commands/reigns.h"
#include "database/name_store.h"
#include "history/history_files.h"
#include "history/title_history.h"
#include "support/temp_dir.h"

namespace kav::commands {
namespace {

// Writes one title's raw and expanded histories to a temporary folder and follows them through to
// the reigns, the Holders table and the CSV export. Both tests start from the same files. The
// first checks the reigns against fixed values and then row by row against the table, so the two
// calculations must agree. The second checks the exported text, where the Windows-1252 bytes of
// the names must have become UTF-8.
const std::string kTitle = "Campe\xf3n Mundial";

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  // An empty string still yields a line, so an entry without partners keeps its full eight lines.
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The raw entry: overview, card, result, after part, holder, flag.
std::string Raw(int card, const std::string& holder, int flag) {
  return Lines({"Show " + std::to_string(card), std::to_string(card), "result", "after", holder,
                std::to_string(flag)});
}

// The expanded entry: overview, card, header, result, after part, person, flag, partners.
std::string Expanded(int card, const std::string& person, int flag, const std::string& partners) {
  return Lines({"Show " + std::to_string(card), std::to_string(card), "Tag Match", "result",
                "after", person, std::to_string(flag), partners});
}

class TitleLineage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last card is 12, so the reign won at card 8 and still running counts 12 - 8 = 4 cards.
    dir.Write("card.inf", "12\r\n");
    // Ann wins at 1 and defends at 2; Bea wins at 3, defends at 5 and 7; Cy and Di win at 8.
    dir.Write(std::string(history::kHistoryFolder) + "/" + history::TitleRawName(kTitle),
              Raw(1, "Ann", 1) + Raw(2, "Ann", 0) + Raw(3, "Bea", 1) + Raw(5, "Bea", 0) +
                  Raw(7, "Bea", 0) + Raw(8, "Cy and D\xee", 1));
    // The expanded file has one entry per person, so the shared win at card 8 appears twice, each
    // entry naming the other as partner between bars.
    dir.Write(std::string(history::kHistoryFolder) + "/" + history::TitleExpandedName(kTitle),
              Expanded(1, "Ann", 1, "") + Expanded(2, "Ann", 0, "") + Expanded(3, "Bea", 1, "") +
                  Expanded(5, "Bea", 0, "") + Expanded(7, "Bea", 0, "") +
                  Expanded(8, "Cy", 1, "|D\xee|") + Expanded(8, "D\xee", 1, "|Cy|"));
  }
  testing::TempDir dir;
  // Must stay declared after dir: members are initialised in declaration order, and this one needs
  // the folder's path.
  platform::FileSystem fs{dir.Path()};
};

TEST_F(TitleLineage, ReignsCountCardsAndDefensesAsTheHoldersTable) {
  const auto reigns = ReignsOf(fs, kTitle, 12);
  ASSERT_EQ(reigns.size(), 3u);
  EXPECT_EQ(reigns[0].holder, "Ann");
  EXPECT_EQ(reigns[0].wonCard, 1);
  // A reign is lost at the card where the next one is won, so Ann's runs 3 - 1 = 2 cards.
  EXPECT_EQ(reigns[0].lostCard, 3);
  EXPECT_EQ(reigns[0].to, "Bea");
  EXPECT_EQ(reigns[1].from, "Ann");
  EXPECT_EQ(reigns[1].lostAt, "Show 8");
  EXPECT_TRUE(reigns[2].current);
  // A current reign has no losing card, which is stored as 0 and exported as an empty field.
  EXPECT_EQ(reigns[2].lostCard, 0);
  EXPECT_EQ(reigns[2].persons, (std::vector<std::string>{"Cy", "D\xee"}));
  EXPECT_EQ(reigns[0].persons, std::vector<std::string>{"Ann"});

  database::Database db;
  database::RunState run;
  history::HistoryState state;
  history::ChronixContext ctx{fs, db, run, state};
  const auto holders = history::HoldersTable(ctx, kTitle);
  // Sizes must match before the loop, which indexes both lists with the same count.
  ASSERT_EQ(holders.rows.size(), reigns.size());
  for (std::size_t i = 0; i < reigns.size(); ++i) {
    const auto& r = reigns[reigns.size() - 1 - i];  // the table lists the latest reign first
    EXPECT_EQ(holders.rows[i][0], std::to_string(r.number));
    EXPECT_EQ(holders.rows[i][1], r.holder);
    // The table marks a running reign with a plus sign, so the last one reads "4+".
    EXPECT_EQ(holders.rows[i][2], std::to_string(r.cards) + (r.current ? "+" : ""));
    EXPECT_EQ(holders.rows[i][3], std::to_string(r.defenses));
  }
}

TEST_F(TitleLineage, TheTitlesExportWritesEveryReignInUtf8) {
  database::NameStore names;
  names.Start();
  database::Database db;
  db.titles.push_back({});
  // The first title added is number 1, the same number the export is asked for below.
  db.titles[1].displayName = names.Make(kTitle);
  database::RunState run;
  ratings::RatingsState ratingsState;
  history::HistoryState historyState;
  Game game{fs, db, run, ratingsState, historyState};
  // Partners are filled only for the shared reign, and the three lost fields stay empty while a
  // reign is current.
  EXPECT_EQ(CsvText(TitlesExport(game, {1})),
            "title,reign,holder,partners,won_card,won_at,from,lost_card,lost_at,to,cards,current,"
            "defenses\r\n"
            "Campe\xc3\xb3n Mundial,1,Ann,,1,Show 1,,3,Show 3,Bea,2,false,1\r\n"
            "Campe\xc3\xb3n Mundial,2,Bea,,3,Show 3,Ann,8,Show 8,Cy and D\xc3\xae,5,false,2\r\n"
            "Campe\xc3\xb3n Mundial,3,Cy and D\xc3\xae,Cy and D\xc3\xae,8,Show 8,Bea,,,,4,true,0"
            "\r\n");
  names.TearDown();
}

}  // namespace
}  // namespace kav::commands
