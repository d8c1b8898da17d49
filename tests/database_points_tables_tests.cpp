#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/participants.h"
#include "database/points_tables.h"
#include "database/roster.h"
#include "support/temp_dir.h"

namespace kav::database {
namespace {

using testing::TempDir;

struct Person {
  const char* name;
  int weight, gender, rosterClass, brand;
};

class PointsTables : public ::testing::Test {
 protected:
  void SetUp() override {
    names.Start();
    dir.Write("game/kav.cnf", "");
    dir.Write("kav.cnf", "");
    const Person people[] = {
        {"Ann", 150, 1, 1, 1}, {"Bob", 250, 0, 1, 2}, {"Cid", 300, 0, 2, 0}, {"Dee", 120, 1, 0, 0},
        {"Eve", 130, 1, 1, 0}, {"Fay", 140, 1, 1, 0}, {"bob", 200, 0, 1, 0}, {"Gus", 400, 0, 1, 0},
    };
    for (const Person& p : people) {
      Wrestler w;
      w.name = names.Make(p.name);
      w.weight = p.weight;
      w.gender = p.gender;
      w.rosterClass = p.rosterClass;
      w.brandIndex = p.brand;
      db.wrestlers.push_back(w);
    }
    IndexWrestlerNames(db);
    db.weightClasses[0] = {names.Make("All"), 0, 999};
    db.weightClasses.push_back({names.Make("Heavy"), 220, 999});
    db.weightClasses.push_back({names.Make("Light"), 0, 219});
    db.teams.loaded = true;
    db.teams.teams.push_back({"Bob", "Cid", "The Team"});
    db.teams.byName["The Team"] = {0};
  }
  void TearDown() override { names.TearDown(); }
  void AddTitle(const char* holder) {
    Title t;
    t.holder = names.Make(holder);
    t.displayName = names.Make(std::string("Title of ") + holder);
    db.titles.push_back(std::move(t));
  }
  PointsTable& Load(const std::string& file, int rosterScope = 1) {
    dir.Write("game/card.pts", file);
    LoadPointsTable(fs, names, db, rosterScope, db.singles, "card.pts");
    return db.singles;
  }
  std::vector<std::string> Names(const PointsTable& t) {
    std::vector<std::string> out;
    for (int i = 1; i <= t.entryCount; ++i) out.push_back(t.entries[i].name.Str());
    return out;
  }
  TempDir dir;
  platform::FileSystem fs{dir.Path() / "game"};
  NameStore names;
  Database db;
};

std::string Record(const std::string& text, double score, int m, int w, int l, int d, int s) {
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, "%g,%d,%d,%d,%d,%d", score, m, w, l, d, s);
  return text + "\r\n" + numbers + "\r\n";
}

TEST_F(PointsTables, RecordsNamingAnyoneOffTheRosterAreDropped) {
  PointsTable& t =
      Load(Record("Ann", 1, 1, 1, 0, 0, 1) + Record("Nobody", 1, 1, 1, 0, 0, 1) +
           Record("Ann/Nobody", 1, 1, 1, 0, 0, 1) + Record("ann", 1, 1, 1, 0, 0, 1) +
           Record("Ann/Bob", 1, 1, 1, 0, 0, 1) + Record("Ann/Bob/Cid", 1, 1, 1, 0, 0, 1) +
           Record("The Team", 1, 1, 1, 0, 0, 1) + Record("Dee", 1, 1, 1, 0, 0, 1) +
           Record("A,B", 1, 1, 1, 0, 0, 1) + Record("Ann/Eve/The Team/Fay", 1, 1, 1, 0, 0, 1));
  EXPECT_EQ(Names(t), (std::vector<std::string>{"Ann", "Ann and Bob", "Ann/Bob/Cid", "The Team",
                                                "Dee", "Ann/Eve/The Team/Fay"}));
  EXPECT_EQ(t.entries[2].members, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(t.entries[3].members, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(t.entries[4].members, (std::vector<std::int32_t>{2, 3}));  // expanded by teams.dat
  EXPECT_EQ(t.entries[4].memberCount, 2);
  // More people than most entries name: every one kept (the team's second member after the
  // rest, as the expansion puts it), copies included.
  EXPECT_EQ(t.entries[6].members, (std::vector<std::int32_t>{1, 5, 2, 6, 3}));
  EXPECT_EQ(t.entries[6].memberCount, 5);
  const PointsEntry copy = t.entries[6];
  EXPECT_EQ(copy.members, t.entries[6].members);
  PointsEntry moved = copy;
  const PointsEntry taken = std::move(moved);
  EXPECT_EQ(taken.members, t.entries[6].members);
  EXPECT_TRUE(moved.members.empty());  // NOLINT: what a move leaves behind
  PointsEntry shorter = copy;
  shorter.members = std::vector<std::int32_t>{4};
  EXPECT_EQ(shorter.members, (std::vector<std::int32_t>{4}));
}

// The loader cuts most record texts in one walk; every text must still give the people that
// SplitParticipants gives for the text as stored (a single "/" written " and "), including the
// texts where a "/" meets a comma or an " and".
TEST_F(PointsTables, RecordsGiveThePeopleOfSplitParticipants) {
  const char* texts[] = {
      "Ann,/Bob/Cid", "Ann, Bob/Cid", "Ann,Bob/Cid", "Ann and/Bob", "Ann/ and Bob", "Ann/and Bob",
      "Ann and/Bob/Cid", "Ann/Bob and Cid", "The Team/Ann", "Ann/The Team", "Ann/Bob [x]",
      "X (Ann/Bob)/Cid", "Ann//Bob", "/Ann", "Ann/", "Ann, /Bob", "Ann,/Bob",
      // A team's name with its members in parentheses, which the loader cuts from the members
      // alone when nothing else needs cleaning.
      "X (Ann/Bob)", "X (Ann and/Bob)", "X (Ann/Bob/Cid)", "X (Ann, Bob/Cid)", "X (Ann,/Bob)",
      "X (The Team/Ann)", "X/Y (Ann/Bob)", "X, Y (Ann/Bob)", "X (Ann/Bob) ", "X (Ann [n]/Bob)",
      "X ()", "X (Ann/Bob))", "X ((Ann/Bob)", "(Ann/Bob)", "X (Ann)", "X [n] (Ann/Bob)",
      // An " and " at each place around the end of the first sixteen bytes, and at the end.
      "Ann, Bob, Eve and Fay", "Ann, Bob,  Eve and Fay", "Ann, Bob, Eve  and Fay",
      "Ann, Bob, Cid, Eve and Fay", "Ann, Bob, Fay and", "Ann, Bob, Cid and ",
      "Ann, Bob, Cidand Eve", "Ann and Bob and Cid and Eve and Fay"};
  for (const char* text : texts) {
    const PointsTable& t = Load(Record(text, 1, 1, 1, 0, 0, 1));
    std::string stored = text;
    if (std::count(stored.begin(), stored.end(), '/') == 1)
      stored.replace(stored.find('/'), 1, " and ");
    const Participants people = SplitParticipants(fs, db, stored);
    if (!people.AllOnRoster()) {
      EXPECT_EQ(t.entryCount, 0) << text;
      continue;
    }
    ASSERT_EQ(t.entryCount, 1) << text;
    EXPECT_EQ(t.entries[1].name.View(), stored) << text;
    EXPECT_EQ(t.entries[1].members, people.positions) << text;
  }
}

TEST_F(PointsTables, RosterScopeZeroDropsRecordsWithAMemberWhoIsNotCounted) {
  const std::string file = Record("Dee", 1, 1, 1, 0, 0, 1) + Record("Ann/Dee", 1, 1, 1, 0, 0, 1) +
                           Record("Ann/Eve", 1, 1, 1, 0, 0, 1);
  EXPECT_EQ(Names(Load(file, 0)), (std::vector<std::string>{"Ann and Eve"}));
  EXPECT_EQ(Names(Load(file, 1)), (std::vector<std::string>{"Dee", "Ann and Dee", "Ann and Eve"}));
  EXPECT_EQ(Names(Load(file, -1)).size(), 3u);
}

TEST_F(PointsTables, MembersGiveWeightClassGenderAndBrand) {
  PointsTable& t = Load(Record("Ann/Eve", 1, 1, 1, 0, 0, 1) + Record("Bob/Ann", 1, 1, 1, 0, 0, 1) +
                        Record("Ann, Eve, Fay, Dee, Bob and Gus", 1, 1, 1, 0, 0, 1));
  struct Expect {
    int maxWeight, weightClass, gender, brand, members;
  };
  const std::vector<Expect> expected = {{150, 2, 1, 1, 2}, {250, 1, -2, 2, 2}, {400, 1, -2, 1, 6}};
  for (int i = 1; i <= 3; ++i) {
    const PointsEntry& e = t.entries[i];
    EXPECT_EQ(e.maxWeight, expected[i - 1].maxWeight) << i;
    EXPECT_EQ(e.weightClassIndex, expected[i - 1].weightClass) << i;
    EXPECT_EQ(e.gender, expected[i - 1].gender) << i;
    EXPECT_EQ(e.brandIndex, expected[i - 1].brand) << i;
    EXPECT_EQ(e.memberCount, expected[i - 1].members) << i;
  }
}

TEST_F(PointsTables, RatingFormula) {
  dir.Write("kav.cnf", "WinningStreakImportance=2\r\n");
  AddTitle("Bob");
  AddTitle("Cid and Ann");
  AddTitle("Bob");  // Bob's bonus comes from the first title only
  struct Case {
    std::string text;
    double score;
    int matches, wins, losses, streak;
    double rating;
  };
  const std::vector<Case> cases = {
      {"Ann", 1000, 10, 0, 0, 0, 100},
      {"Ann", 1000, 0, 0, 0, 0, 0},  // no matches: base 0, kept
      {"Ann", 0, 40, 10, 30, 0, 0},  // win/loss term never below 0
      {"Ann", 0, 40, 30, 10, 0, 30 * 500 - 10 * 250},
      {"Ann", 0, 1, 0, 0, 1, 0},  // log10(1) = 0
      {"Ann", 0, 1, 0, 0, 10, 2000},
      {"Ann", 0, 1, 0, 0, 5, std::floor(2000 * std::log10(5.0))},
      {"Ann", 0, 1, 0, 0, -5, 0},  // a losing streak adds nothing
      {"Bob", 0, 1, 0, 0, 0, 3 * 10000},
      {"Ann/Cid", 0, 1, 0, 0, 0, 2 * 10000},  // the same people in another order
      {"Cid/Ann/Bob", 0, 1, 0, 0, 0, 0},
  };
  std::string file;
  for (const Case& c : cases)
    file += Record(c.text, c.score, c.matches, c.wins, c.losses, 0, c.streak);
  const PointsTable& t = Load(file);
  ASSERT_EQ(t.entryCount, static_cast<int>(cases.size()));
  for (int i = 1; i <= t.entryCount; ++i)
    EXPECT_DOUBLE_EQ(t.entries[i].rating, cases[i - 1].rating) << i << " " << cases[i - 1].text;
}

TEST_F(PointsTables, SettingsFromBothFilesScrambledOrNot) {
  dir.Write("game/kav.cnf",
            "addpointsforwin=700\r\nDeductPointsForLoss=0\r\nTitleBonusValue=3\r\n");
  dir.Write("kav.cnf", "IgnoreTitlesInGlobalRatings=yes\r\n");
  const RatingSettings s = ReadRatingSettings(fs);
  EXPECT_EQ(s.addPointsForWin, 700);
  EXPECT_EQ(s.deductPointsForLoss, 250);  // 0 gives the default
  EXPECT_EQ(s.titleBonusValue, 3);
  EXPECT_EQ(s.winningStreakImportance, 0);
  EXPECT_EQ(s.ignoreTitlesInGlobalRatings, "yes");
}

TEST_F(PointsTables, SixOrdersWithTheirKeys) {
  // name, score, matches, wins, losses, draws, streak
  PointsTable& t = Load(Record("bob", 300, 1, 5, 2, 1, 3) +   // entry 1
                        Record("Ann", 100, 1, 5, 2, 1, 4) +   // 2: wins tie with 1, more streak
                        Record("Cid", 200, 1, 5, 1, 0, 0) +   // 3: fewer losses
                        Record("Bob", 300, 1, 2, 9, 7, -2) +  // 4
                        Record("Eve", 50, 1, 0, 2, 7, 9));    // 5
  EXPECT_EQ(t.rankingOrder, (std::vector<std::int32_t>{0, 3, 1, 2, 4, 5}));
  EXPECT_EQ(t.nameOrder,
            (std::vector<std::int32_t>{0, 2, 1, 4, 3, 5}));  // bob and Bob: entry order
  EXPECT_EQ(t.winsOrder, (std::vector<std::int32_t>{0, 3, 2, 1, 4, 5}));
  EXPECT_EQ(t.lossesOrder, (std::vector<std::int32_t>{0, 4, 1, 2, 5, 3}));
  EXPECT_EQ(t.drawsOrder, (std::vector<std::int32_t>{0, 4, 5, 2, 1, 3}));
  EXPECT_EQ(t.streakOrder, (std::vector<std::int32_t>{0, 5, 2, 1, 3, 4}));
  EXPECT_EQ(t.entries[1].winsKey, WinsKey(5, 2, 1, 3));
  EXPECT_EQ(WinsKey(5, 2, 1, 3), 5 * (1ll << 45) + 29998 * (1ll << 30) + 1 * (1ll << 15) + 3);
  EXPECT_EQ(DrawsKey(5, 2, 1, 3), 1 * (1ll << 45) + 5 * (1ll << 30) + 29998 * (1ll << 15) + 3);
}

// The keys of small numbers are summed as integers: at the edges of that range and past it they
// must still be the rounded sums of doubles.
TEST_F(PointsTables, CombinedKeysAreTheRoundedSumsOfDoubles) {
  const auto rounded = [](double sum) {
    if (sum >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (sum <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::round(sum));
  };
  const std::int32_t values[] = {0,     1,     -1,    127,   128,   -32767,     -32768,     32767,
                                 32768, -2770, -2769, 62767, 62768, 2000000000, -2000000000};
  for (std::int32_t a : values)
    for (std::int32_t b : values)
      for (std::int32_t c : values)
        for (std::int32_t d : {0, -32767, 32767, 32768, -40000}) {
          const double t15 = 32768.0, t30 = t15 * t15, t45 = t30 * t15;
          ASSERT_EQ(WinsKey(a, b, c, d), rounded(a * t45 + (30000.0 - b) * t30 + c * t15 + d))
              << a << " " << b << " " << c << " " << d;
          ASSERT_EQ(DrawsKey(a, b, c, d), rounded(c * t45 + a * t30 + (30000.0 - b) * t15 + d))
              << a << " " << b << " " << c << " " << d;
        }
}

TEST_F(PointsTables, NameOrderComparesLettersWithoutCase) {
  PointsTable& t =
      Load(Record("Bob", 0, 0, 0, 0, 0, 0) + Record("bob", 0, 0, 0, 0, 0, 0) +
           Record("Ann/Bob", 0, 0, 0, 0, 0, 0) + Record("Ann", 0, 0, 0, 0, 0, 0) +
           Record("Cid", 0, 0, 0, 0, 0, 0) + Record(std::string("Cid [\0z]", 8), 0, 0, 0, 0, 0, 0) +
           Record(std::string("Cid [\0a]", 8), 0, 0, 0, 0, 0, 0));
  // A prefix first; "Bob" and "bob" are equal and keep their entry order, and so do the last
  // two, whose names read back up to their zero bytes.
  EXPECT_EQ(t.entries[7].name.View(), "Cid [");
  EXPECT_EQ(t.nameOrder, (std::vector<std::int32_t>{0, 4, 3, 1, 2, 5, 6, 7}));
}

TEST_F(PointsTables, AMissingFileLeavesTheTableEmpty) {
  LoadPointsTable(fs, names, db, 1, db.tag, "cardt.pts");
  EXPECT_EQ(db.tag.entryCount, 0);
  EXPECT_EQ(db.tag.rankingOrder.size(), 1u);
}

// A wrestler's name is taken as a participant text for the overall table's title bonus: the
// first wrestler of the name, a team's members, or the pieces of a name with " and ".
TEST_F(PointsTables, OverallTitleBonusNamesTheWrestlersPeople) {
  for (const char* name : {"Ann", "The Team", "Eve and Fay"}) {
    Wrestler w;
    w.name = names.Make(name);
    db.wrestlers.push_back(w);  // 9, 10, 11
  }
  IndexWrestlerNames(db);
  AddTitle("Ann");
  AddTitle("The Team");
  AddTitle("Eve and Fay");
  dir.Write("game/card.pts", "");
  BuildOverallTable(fs, db);
  const auto bonus = [&](int w) { return db.overall.entries[w].rating; };
  EXPECT_DOUBLE_EQ(bonus(1), 30000);   // Ann holds the first title
  EXPECT_DOUBLE_EQ(bonus(9), 30000);   // the second Ann is taken for the first
  EXPECT_DOUBLE_EQ(bonus(10), 20000);  // "The Team" is Bob and Cid, who hold the second
  EXPECT_DOUBLE_EQ(bonus(11), 10000);  // Eve and Fay hold the third
  EXPECT_DOUBLE_EQ(bonus(2), 0);       // Bob alone holds none
  EXPECT_DOUBLE_EQ(bonus(5), 0);
}

TEST_F(PointsTables, OverallTableSumsEveryRecordOfEachWrestler) {
  AddTitle("Ann");
  dir.Write("game/card.pts", Record("Ann", 100, 2, 1, 1, 0, 1) + Record("Bob", 10, 1, 1, 0, 0, 1));
  dir.Write("game/cardt.pts", Record("Ann/Bob", 50, 3, 2, 1, 0, 2));
  dir.Write("game/cards.pts", Record("Ann, Bob and Ann", 7, 1, 0, 0, 1, -1));
  LoadPointsTable(fs, names, db, 1, db.singles, "card.pts");
  LoadPointsTable(fs, names, db, 1, db.tag, "cardt.pts");
  LoadPointsTable(fs, names, db, 1, db.sixMan, "cards.pts");
  BuildOverallTable(fs, db);
  const PointsTable& o = db.overall;
  ASSERT_EQ(o.entryCount, db.WrestlerCount());
  const PointsEntry& ann = o.entries[1];
  EXPECT_EQ(ann.name.View(), "Ann");
  EXPECT_EQ(ann.matches, 2 + 3 + 2);  // listed twice in the six-man record: counted twice
  EXPECT_EQ(ann.wins, 1 + 2);
  EXPECT_EQ(ann.losses, 1 + 1);
  EXPECT_EQ(ann.draws, 2);
  EXPECT_EQ(ann.streak, 1 + 2 - 2);
  EXPECT_DOUBLE_EQ(ann.scoreTotal, 100 + 50 + 14);
  EXPECT_EQ(ann.memberCount, 0);
  EXPECT_EQ(ann.maxWeight, 150);
  EXPECT_EQ(ann.weightClassIndex, 2);
  EXPECT_EQ(ann.gender, 1);
  const double annBase = 164.0 / 7 + (3 * 500 - 2 * 250);
  EXPECT_DOUBLE_EQ(ann.rating, annBase + 10000);
  EXPECT_DOUBLE_EQ(o.entries[8].rating, 0);  // Gus has no records
  EXPECT_EQ(o.rankingOrder[1], 1);

  dir.Write("kav.cnf", "IgnoreTitlesInGlobalRatings=1\r\n");
  BuildOverallTable(fs, db);
  EXPECT_DOUBLE_EQ(db.overall.entries[1].rating, annBase);
  // The loaded tables keep their title bonus whatever the setting says.
  LoadPointsTable(fs, names, db, 1, db.singles, "card.pts");
  EXPECT_DOUBLE_EQ(db.singles.entries[1].rating, 50 + 500 - 250 + 10000);
}

}  // namespace
}  // namespace kav::database
