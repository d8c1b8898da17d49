/*
 * Writes small game folders to disk, loads them through the database code and checks the
 * wrestlers, their order and their class and brand mappings. The fixture loads weight classes,
 * then brands, then the roster, because wwcl.dat names classes and brands that must already have
 * an index. Wrestlers count from 1; 0 stands for no match, no user class or no brand. A test
 * writes its files before Load, and may call Save to compare what is written back.
 */
#include <gtest/gtest.h>

#include "database/brands.h"
#include "database/roster.h"
#include "database/weight_classes.h"
#include "support/temp_dir.h"

namespace kav::database {
namespace {

using testing::TempDir;

struct Person {
  std::string name;
  int status = 1;
};

struct Details {
  std::string fullName, shortName;
  int weight = 0, attributes = 0, gender = 0, style = 0;
};

// A record takes 17 lines: the name, a line whose second number is the status, and 15 of filler. A
// negative count writes the true number of people; any other is written as given, so a test can
// announce more than follow.
std::string CircuitFile(const std::vector<Person>& people, int count = -1) {
  std::string s = std::to_string(count < 0 ? people.size() : count) + "\r\n";
  for (const Person& p : people) {
    s += p.name + "\r\n7," + std::to_string(p.status) + "\r\n";
    for (int i = 0; i < 15; ++i) s += "15\r\n";
  }
  return s;
}

// The values sit at fixed places among filler in a record of 87 lines: attributes are the fourth
// number on the weight line, gender follows 8 filler lines and style 10 more. Changing a filler
// count moves every later value.
std::string DetailsRecord(const Details& d) {
  std::string s = d.fullName + "\r\n" + d.shortName + "\r\n";
  for (int i = 0; i < 64; ++i) s += "x" + std::to_string(i) + "\r\n";
  s += std::to_string(d.weight) + ",70, 31," + std::to_string(d.attributes) + "\r\n";
  for (int i = 0; i < 8; ++i) s += "8\r\n";
  s += std::to_string(d.gender) + "\r\n";
  for (int i = 0; i < 10; ++i) s += "10\r\n";
  s += std::to_string(d.style) + "\r\n";
  return s;
}

// wrestlrs.dat with the records in the given order, and wrestlrs.idx giving each circuit
// wrestler (by its position in `forCircuit`) the offset of its record.
void WriteDetails(TempDir& dir, const std::vector<Details>& records,
                  const std::vector<int>& forCircuit) {
  std::string dat;
  std::vector<std::size_t> offsets;
  for (const Details& d : records) {
    offsets.push_back(dat.size());
    dat += DetailsRecord(d);
  }
  std::string idx;
  for (int r : forCircuit) idx += std::to_string(offsets[r]) + "\r\n";
  dir.Write("data/wrestlrs.dat", dat);
  dir.Write("data/wrestlrs.idx", idx);
}

class Roster : public ::testing::Test {
 protected:
  void SetUp() override {
    names.Start();
    dir.Write("game/.keep", "");
  }
  void TearDown() override { names.TearDown(); }
  void Load() {
    platform::FileSystem fs(dir.Path() / "game");
    LoadWeightClasses(fs, names, db);
    // Save writes this name for a wrestler of class 0, as in "All|Raw".
    db.weightClasses[0] = {names.Make("All"), 0, 999};
    LoadBrands(fs, names, db);
    LoadRoster(fs, names, db);
  }
  void Save() {
    platform::FileSystem fs(dir.Path() / "game");
    SaveWrestlerMappings(fs, db);
  }
  TempDir dir;
  NameStore names;
  Database db;
};

// Status 1 to 99 gives 1; 0 and numbers above 100 give 2; 100 itself gives 0, like the negative
// ones. The cases sit at these borders.
TEST_F(Roster, RosterClassFromStatusCode) {
  const std::vector<std::pair<int, int>> cases = {{0, 2},   {1, 1},  {99, 1},   {100, 0},
                                                  {101, 2}, {-1, 0}, {-500, 0}, {5000, 2}};
  for (auto [status, rosterClass] : cases) EXPECT_EQ(RosterClassFor(status), rosterClass) << status;
}

TEST_F(Roster, ShortNamesDerivedOrFromTheWrestlerFile) {
  dir.Write("game/circdb.dat",
            CircuitFile({{"Hulk Hogan"}, {"Sting"}, {"Trailing "}, {"Bret Hart"}, {"Ric Flair"}}));
  WriteDetails(dir,
               {{"Sting", "The Stinger", 250, 262144, 0, 3},
                {"Hulk Hogan", "Hulkster", 302, 0, 0, 5},
                {"Trailing ", "", 180, 0, 1, 0},
                {"Someone Else", "Else", 234, 262144 | 1, 1, 6}},
               {1, 0, 2, 3});  // Ric Flair has no offset: the file's first record
  Load();
  ASSERT_EQ(db.WrestlerCount(), 5);
  struct Expect {
    std::string shortName;
    int weight, gender, style;
  };
  // A record's short name counts only if its full name equals the circuit name, and then even when
  // empty, as for "Trailing "; otherwise the last word of the circuit name is used. Weight, gender
  // and style come from the record either way. Attribute bit 262144 adds 1024 to the style, so 3
  // becomes 1027.
  const std::vector<Expect> expected = {
      {"Hulkster", 302, 0, 5},     {"The Stinger", 250, 0, 3 + 1024}, {"", 180, 1, 0},
      {"Hart", 234, 1, 6 + 1024},  // the record names someone else: derived short name, its details
      {"Flair", 250, 0, 3 + 1024},
  };
  for (int i = 1; i <= 5; ++i) {
    const Wrestler& w = db.wrestlers[i];
    EXPECT_EQ(w.shortName.View(), expected[i - 1].shortName) << i;
    EXPECT_EQ(w.weight, expected[i - 1].weight) << i;
    EXPECT_EQ(w.gender, expected[i - 1].gender) << i;
    EXPECT_EQ(w.styleBits, expected[i - 1].style) << i;
  }
}

// Short names fall back to the last word, and a one-word name stays whole. The status is kept as
// read, -3, beside the class 0 derived from it.
TEST_F(Roster, WithoutTheWrestlerFileDetailsAreZero) {
  dir.Write("game/circdb.dat", CircuitFile({{"Hulk Hogan", 100}, {"Sting", -3}}));
  Load();
  ASSERT_EQ(db.WrestlerCount(), 2);
  EXPECT_EQ(db.wrestlers[1].shortName.View(), "Hogan");
  EXPECT_EQ(db.wrestlers[1].weight, 0);
  EXPECT_EQ(db.wrestlers[2].shortName.View(), "Sting");
  EXPECT_EQ(db.wrestlers[2].rosterClass, 0);
  EXPECT_EQ(db.wrestlers[2].statusCode, -3);
}

TEST_F(Roster, FindWrestlerAndOrder) {
  dir.Write("game/circdb.dat", CircuitFile({{"beta"},
                                            {"Alpha"},
                                            {"Beta"},
                                            {"Alpha"},
                                            {"Alph"},
                                            {"\xC9mile"},
                                            {std::string("Al\0z", 4)},
                                            {std::string("Al\0a", 4)}}));
  Load();
  EXPECT_EQ(FindWrestler(db, "Alpha"), 2);  // the first of two
  EXPECT_EQ(FindWrestler(db, "alpha"), 0);
  EXPECT_EQ(FindWrestler(db, "Beta"), 3);
  EXPECT_EQ(FindWrestler(db, ""), 0);
  // Names read back up to a zero byte: the last two are both "Al", in roster order.
  EXPECT_EQ(FindWrestler(db, "Al"), 7);
  EXPECT_EQ(db.wrestlers[8].shortName.View(), "Al");
  // Slot 0 stays 0; the rest sort by unsigned bytes: upper case before lower, a name before a
  // longer one that begins with it, 0xC9 last. Equal names keep roster order, so 2 comes before 4.
  EXPECT_EQ(db.wrestlerOrder, (std::vector<std::int32_t>{0, 7, 8, 5, 2, 4, 3, 1, 6}));
}

TEST_F(Roster, ACountBeyondTheFileEndsWithTheFile) {
  dir.Write("game/circdb.dat", CircuitFile({{"A B"}, {"C D"}}, 1000000));
  Load();
  EXPECT_EQ(db.WrestlerCount(), 2);
  EXPECT_EQ(FindWrestler(db, ""), 0);
}

TEST_F(Roster, MissingCircuitFileGivesAnEmptyRosterAndKeepsWwcl) {
  dir.Write("game/wwcl.dat", "Hulk Hogan\r\nHeavy|Raw\r\n");
  Load();
  EXPECT_EQ(db.WrestlerCount(), 0);
  EXPECT_EQ(db.wrestlerOrder.size(), 1u);
  // Without a circuit file the save must leave wwcl.dat alone; writing out the empty roster would
  // wipe the user's mappings.
  Save();
  EXPECT_EQ(dir.Read("game/wwcl.dat"), "Hulk Hogan\r\nHeavy|Raw\r\n");
}

TEST_F(Roster, MappingsRoundTrip) {
  dir.Write("data/wclasses.dat", "2\r\n3\r\nHeavy\r\n220\r\n999\r\nLight\r\n0\r\n219\r\n");
  dir.Write("game/brands.dat", "Raw\r\nNitro\r\n");
  dir.Write("game/circdb.dat",
            CircuitFile({{"A One"}, {"B Two"}, {"C Three"}, {"D Four"}, {"A One"}, {"E Five"}}));
  dir.Write("game/wwcl.dat",
            "Nobody\r\nHeavy|Raw\r\n"        // not on the roster: dropped
            "A One\r\nLight|Nitro\r\n"       // the first A One
            "B Two\r\nAll|Raw\r\n"           // "All" is no user class
            "C Three\r\nHeavy\r\n"           // no brand part
            "D Four\r\nGone|Gone|extra\r\n"  // names that no longer exist
            "E Five\r\n|Nitro|x\r\n");
  Load();
  const std::vector<std::pair<int, int>> expected = {{2, 2}, {0, 1}, {1, 0},
                                                     {0, 0}, {0, 0}, {0, 2}};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(db.wrestlers[i].weightClassIndex, expected[i - 1].first) << i;
    EXPECT_EQ(db.wrestlers[i].brandIndex, expected[i - 1].second) << i;
  }
  Save();
  // Wrestlers with neither class nor brand get no entry, so D Four and the second A One are
  // absent. C Three's missing brand becomes an empty part after the bar, and E Five's empty class
  // becomes "All".
  const std::string saved =
      "A One\r\nLight|Nitro\r\nB Two\r\nAll|Raw\r\nC Three\r\nHeavy|\r\nE Five\r\nAll|Nitro\r\n";
  EXPECT_EQ(dir.Read("game/wwcl.dat"), saved);
  // A second load and save gives the same file.
  db = Database{};
  Load();
  Save();
  EXPECT_EQ(dir.Read("game/wwcl.dat"), saved);
}

}  // namespace
}  // namespace kav::database
