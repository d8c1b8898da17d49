/*
 * Loads weight classes, brands and titles from small text files in a temporary folder, then checks
 * the tables in the database or the text that a save writes back. The file system is rooted at the
 * game subfolder, while the weight classes lie in data beside it. Load reads classes and brands
 * before titles, because the title details name a class and a brand that end up as indexes into
 * those two tables. The tables count from 1, and index 0 stands for no match.
 */
#include <gtest/gtest.h>

#include "database/brands.h"
#include "database/titles.h"
#include "database/weight_classes.h"
#include "support/temp_dir.h"

namespace kav::database {
namespace {

using testing::TempDir;

class TitlesBrandsClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    names.Start();
    // Writing a file creates the game folder, so it also exists for a test that writes only under
    // data.
    dir.Write("game/.keep", "");
  }
  void TearDown() override { names.TearDown(); }
  platform::FileSystem& Fs() { return fs; }
  void Load() {
    LoadWeightClasses(fs, names, db);
    // A title whose class is missing or unknown keeps index 0, and a save writes this entry's name
    // for it, "All".
    db.weightClasses[0] = {names.Make("All"), 0, 999};
    LoadBrands(fs, names, db);
    LoadTitles(fs, names, db);
  }
  void Save() {
    SaveWeightClasses(fs, db);
    SaveTitleDetails(fs, db);
    SaveBrands(fs, db);
  }
  TempDir dir;
  // Built from dir, so dir must stay declared above it: members are initialised in the order of
  // their declaration.
  platform::FileSystem fs{dir.Path() / "game"};
  NameStore names;
  Database db;
};

TEST_F(TitlesBrandsClasses, WeightClassFormatThreeOnly) {
  struct Case {
    std::string file;
    int count;
  };
  // The first line is the count, the second the format, then come name, lowest and highest weight
  // for each class.
  const std::vector<Case> cases = {
      {"2\r\n3\r\nHeavy\r\n220\r\n999\r\nLight\r\n0\r\n219\r\n", 2},
      {"2\r\n2\r\nHeavy\r\n220\r\n999\r\nLight\r\n0\r\n219\r\n", 0},  // another format
      {"9\r\n3\r\nHeavy\r\n220\r\n999\r\n", 1},  // the count ends with the file
      {"", 0},
  };
  for (const auto& c : cases) {
    dir.Write("data/wclasses.dat", c.file);
    // A fresh table for each case, so that an expected 0 cannot be confused with rows left by the
    // case before.
    db = Database{};
    LoadWeightClasses(fs, names, db);
    EXPECT_EQ(db.WeightClassCount(), c.count) << c.file;
  }
  db = Database{};
  std::filesystem::remove(dir.Path() / "data/wclasses.dat");
  LoadWeightClasses(fs, names, db);
  EXPECT_EQ(db.WeightClassCount(), 0);
  SaveWeightClasses(fs, db);  // rewritten in format 3 with what the table holds
  EXPECT_EQ(dir.Read("data/wclasses.dat"), "0\r\n3\r\n");
}

TEST_F(TitlesBrandsClasses, ClassForWeight) {
  dir.Write(
      "data/wclasses.dat",
      "3\r\n3\r\nHeavy\r\n220\r\n999\r\nLight Heavy\r\n190\r\n230\r\nCruiser\r\n0\r\n189\r\n");
  Load();
  // Both limits belong to a class: 190 still gives 2 and 189 gives 3. Weight 225 fits classes 1
  // and 2, and the lower index wins. Weights outside every class, -1 and 1000, give 0.
  const std::vector<std::pair<int, int>> cases = {{220, 1}, {999, 1}, {225, 1},  // overlap: lower
                                                  {219, 2}, {190, 2}, {189, 3},
                                                  {0, 3},   {-1, 0},  {1000, 0}};
  for (auto [weight, index] : cases) EXPECT_EQ(ClassForWeight(db, weight), index) << weight;
}

TEST_F(TitlesBrandsClasses, BrandsEveryLineIncludingEmptyOnes) {
  dir.Write("game/brands.dat", "Raw\r\n\r\nNitro\r\n");
  Load();
  ASSERT_EQ(db.BrandCount(), 3);
  // The empty line takes index 2, so Nitro stays at 3. An empty name differs from the null name at
  // index 0.
  EXPECT_EQ(db.brandNames[2].View(), "");
  EXPECT_TRUE(db.brandNames[0].IsNull());
  Save();
  EXPECT_EQ(dir.Read("game/brands.dat"), "Raw\r\n\r\nNitro\r\n");
}

TEST_F(TitlesBrandsClasses, TitleDetailsAndDefaults) {
  // This file has its own "All" at index 2. Details naming "All" must find that one and not the
  // built-in entry 0.
  dir.Write("data/wclasses.dat", "2\r\n3\r\nHeavy\r\n220\r\n999\r\nAll\r\n0\r\n100\r\n");
  dir.Write("game/brands.dat", "Raw\r\nNitro\r\n");
  dir.Write(
      "game/card.ttl",
      "5\r\nHulk Hogan\r\nWorld Title\r\n1\r\nvacant\r\nTag Title\r\n2\r\n"
      "A, B and C\r\nTrios Title\r\n3\r\nX\r\nWomen's Title\r\n1\r\nY\r\nLost Title\r\n1\r\n");
  // Each entry is a title name, a class name and a line of gender, style and brand. For Tag Title,
  // "x" reads as style 0 and the unknown brand as 0.
  dir.Write("game/details.ttl",
            "World Title\r\nHeavy\r\nmale|4|Nitro\r\n"
            "Tag Title\r\nAll\r\nMale|x|Nowhere\r\n"   // "Male" is no gender; "All" the user's
            "Gone Title\r\nHeavy\r\nfemale|1|Raw\r\n"  // the game no longer has it
            "Women's Title\r\nMissing\r\nfemale||\r\n"
            "World Title\r\nAll\r\nall|0|Raw\r\n");  // a later entry applies over the first
  Load();
  ASSERT_EQ(db.TitleCount(), 5);
  struct Expect {
    std::string holder;
    int matchType, weightClass, gender, style, brand;
  };
  const std::vector<Expect> expected = {
      {"Hulk Hogan", 1, 2, 2, 0, 1}, {"vacant", 2, 2, 2, 0, 0}, {"A, B and C", 3, 0, 2, 0, 0},
      {"X", 1, 0, 1, 0, 0},          {"Y", 1, 0, 2, 0, 0},
  };
  for (int t = 1; t <= 5; ++t) {
    const Title& title = db.titles[t];
    const Expect& e = expected[t - 1];
    EXPECT_EQ(title.holder.View(), e.holder);
    EXPECT_EQ(title.matchType, e.matchType) << t;
    EXPECT_EQ(title.weightClassIndex, e.weightClass) << t;
    EXPECT_EQ(title.gender, e.gender) << t;
    EXPECT_EQ(title.styleMask, e.style) << t;
    EXPECT_EQ(title.brandIndex, e.brand) << t;
  }
  // Unlike titles, this list counts from 0, so the fourth title is at 3.
  EXPECT_EQ(db.titleNameList.size(), 5u);
  EXPECT_EQ(db.titleNameList[3].View(), "Women's Title");
  Save();
  // The save writes one entry for each loaded title in card.ttl order. The two World Title entries
  // become one, Gone Title disappears, and titles without details get the defaults.
  EXPECT_EQ(dir.Read("game/details.ttl"),
            "World Title\r\nAll\r\nall|0|Raw\r\n"
            "Tag Title\r\nAll\r\nall|0|\r\n"
            "Trios Title\r\nAll\r\nall|0|\r\n"
            "Women's Title\r\nAll\r\nfemale|0|\r\n"
            "Lost Title\r\nAll\r\nall|0|\r\n");
}

TEST_F(TitlesBrandsClasses, GenderTexts) {
  const std::vector<std::pair<std::string, int>> read = {{"male", 0}, {"female", 1}, {"all", 2},
                                                         {"Male", 2}, {"", 2},       {"FEMALE", 2}};
  for (const auto& [text, gender] : read) EXPECT_EQ(GenderFromText(text), gender) << text;
  // The two directions are not mirror images: unknown text reads as 2, but a number out of range
  // is written as "male".
  const std::vector<std::pair<int, std::string>> written = {
      {0, "male"}, {1, "female"}, {2, "all"}, {-2, "male"}, {7, "male"}};
  for (const auto& [gender, text] : written) EXPECT_EQ(GenderText(gender), text) << gender;
}

TEST_F(TitlesBrandsClasses, MissingCardTtlKeepsTheUsersDetails) {
  const std::string details = "World Title\r\nHeavy\r\nmale|4|Nitro\r\n";
  dir.Write("game/details.ttl", details);
  Load();
  EXPECT_EQ(db.TitleCount(), 0);
  // No titles were loaded, so writing one entry per title would leave the file empty and lose the
  // user's text.
  Save();
  EXPECT_EQ(dir.Read("game/details.ttl"), details);
}

TEST_F(TitlesBrandsClasses, ATitleCountBeyondTheFileEndsWithTheFile) {
  dir.Write("game/card.ttl", "40\r\nA\r\nFirst\r\n1\r\nB\r\nSecond\r\n2\r\n");
  Load();
  EXPECT_EQ(db.TitleCount(), 2);
}

TEST_F(TitlesBrandsClasses, ManyTitlesClassesAndBrandsAreAllKept) {
  std::string classes = "60\r\n3\r\n", brands, titles = "40\r\n", details;
  for (int i = 1; i <= 60; ++i)
    classes +=
        "C" + std::to_string(i) + "\r\n" + std::to_string(i) + "\r\n" + std::to_string(i) + "\r\n";
  for (int i = 1; i <= 60; ++i) brands += "B" + std::to_string(i) + "\r\n";
  // Title i names class and brand i + 20, so T40 points at C60 and B60, the last entry of both
  // tables.
  for (int i = 1; i <= 40; ++i) {
    titles += "H\r\nT" + std::to_string(i) + "\r\n1\r\n";
    details += "T" + std::to_string(i) + "\r\nC" + std::to_string(i + 20) + "\r\nall|0|B" +
               std::to_string(i + 20) + "\r\n";
  }
  dir.Write("data/wclasses.dat", classes);
  dir.Write("game/brands.dat", brands);
  dir.Write("game/card.ttl", titles);
  dir.Write("game/details.ttl", details);
  Load();
  EXPECT_EQ(db.WeightClassCount(), 60);
  EXPECT_EQ(db.BrandCount(), 60);
  ASSERT_EQ(db.TitleCount(), 40);
  EXPECT_EQ(db.titles[40].weightClassIndex, 60);
  EXPECT_EQ(db.titles[40].brandIndex, 60);
  Save();
  // The details were built in the form a save writes, so the round trip must give back the same
  // bytes.
  EXPECT_EQ(dir.Read("game/details.ttl"), details);
  EXPECT_EQ(dir.Read("data/wclasses.dat"), classes);
  EXPECT_EQ(dir.Read("game/brands.dat"), brands);
}

// Each title keeps a contender table of 40 KB: a file announcing thousands loads the first 310
// (ten times the game's 31), so that memory stays bounded.
TEST_F(TitlesBrandsClasses, TitlesBeyondTenTimesTheGamesCapacityAreNotRead) {
  std::string titles = "5000\r\n";
  // All 5000 records are really there, so a count of 310 comes from the limit and not from the end
  // of the file.
  for (int i = 1; i <= 5000; ++i) titles += "vacant\r\nT" + std::to_string(i) + "\r\n1\r\n";
  dir.Write("game/card.ttl", titles);
  Load();
  ASSERT_EQ(db.TitleCount(), 310);
  EXPECT_EQ(db.titles[310].displayName.Str(), "T310");
}

}  // namespace
}  // namespace kav::database
