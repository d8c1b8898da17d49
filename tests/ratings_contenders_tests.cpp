/*
 * Checks how BuildContenders picks the contenders of each title and what it writes to log.txt. A
 * test fills a World with wrestlers or teams, their ratings and some titles, then calls Build for
 * the title to show. It checks the returned lines, the contender table stored in each title, or
 * the trace in the log. Titles are numbered from 1 in the order they are added and choose in that
 * order, so the order of the AddTitle calls affects the outcome. Fitting holders of later titles
 * take the first places, and the best rated free candidates follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ratings/contenders.h"
#include "support/ratings_world.h"

namespace kav::ratings {
namespace {

using kav::testing::NewWrestler;
using kav::testing::RatingsWorld;
using Lines = std::vector<std::string>;

struct World : RatingsWorld {
  // A roster wrestler with a singles ratings entry of this rating.
  int Rated(const NewWrestler& given, double rating) {
    const int w = AddWrestler(given);
    // The entry repeats the wrestler's weight and gender and points to his record, so the roster
    // and the ratings agree about him. The calls may come in any order, as the candidates are
    // ranked by rating.
    AddPoints(db.singles, {.name = given.name,
                           .rating = rating,
                           .maxWeight = given.weight,
                           .gender = given.gender,
                           .members = {w}});
    return w;
  }
  // A team entry of the tag ratings whose people are no single roster record.
  void Team(const std::string& name, double rating, int gender = 0, std::vector<int> members = {}) {
    // Gender is 0 for men, 1 for women and -2 for a mixed team. Members may stay empty, since a
    // team is looked up by its name.
    AddPoints(db.tag, {.name = name, .rating = rating, .gender = gender, .members = members});
  }
  // Empty when the title cannot be shown. Otherwise the lines start with the champion and a
  // separator, and the tables of the other titles are filled as well.
  std::optional<Lines> Build(int title, int showCount = 5) {
    return BuildContenders(fs, db, showCount, title, state);
  }
  Lines Contenders(int title) {
    Lines shown;
    const database::ContenderTable& t = db.titles[title].contenders;
    // Entries count from 1. This reads the stored table and so works for a title other than the
    // one shown, without the heading lines.
    for (int c = 1; c <= t.count; ++c) shown.push_back(t.entries[c].name.Str());
    return shown;
  }
};

TEST(BuildContendersTrace, ListAndLogOfASmallWorld) {
  World w;
  w.Rated({.name = "Adam Apple"}, 600);
  w.Rated({.name = "Bert Brown"}, 900);
  w.Rated({.name = "Carl Cole"}, 700);
  w.Rated({.name = "Dave Dune"}, 800);
  // With two places, Dave comes first as the holder of the later TV Title although Bert is rated
  // higher, and Bert takes the second. Carl is then the last free candidate and goes to the TV
  // Title, whose second place stays empty.
  const int world = w.AddTitle("Adam Apple", "World Title", 1);
  w.AddTitle("Dave Dune", "TV Title", 1);

  const std::optional<Lines> list = w.Build(world, 2);
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(*list, (Lines{"Champion: Adam Apple", "--------------------------------------",
                          "Dave Dune (+0)", "Bert Brown (+0)"}));
  EXPECT_EQ(w.ReadLines("log.txt"),
            (Lines{"Bert Brown", "Dave Dune", "Carl Cole", "Adam Apple",  // candidates
                   "Used: Dave Dune", "Used: Adam Apple",                 // holders
                   "Adding Dave Dune to top contenders for World Title",
                   " 1  2 World Title 1 1 Bert Brown 0 0",
                   "Wrestler Bert Brown is a contender for World Title",
                   " 2  3 TV Title 1 3 Carl Cole 0 0",  //
                   "Wrestler Carl Cole is a contender for TV Title", "Contenders:", "Bert Brown 1",
                   "Dave Dune 1", "Carl Cole 2", "Adam Apple 1"}));
  EXPECT_EQ(w.Contenders(2), (Lines{"Carl Cole"}));
  // Entry 0 is unused; positions 1 and 2 follow.
  EXPECT_EQ(w.state.contenderOrder, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(BuildContendersTrace, InitialContendersAreTheHoldersOfLaterTitles) {
  World w;
  for (const char* n : {"H1", "H2", "H3"}) w.Rated({.name = n}, 100);
  w.AddTitle("H1", "One", 1);
  w.AddTitle("H2", "Two", 1);
  w.AddTitle("H3", "Three", 1);
  // A count of 0 adds no free candidate, so the tables show just the holders taken from later
  // titles.
  w.Build(3, 0);
  const Lines log = w.ReadLines("log.txt");
  // Titles 1 and 2 take the later holders; title 3, the last, has nobody after it, so no
  // "Assigned: " line is written.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Adding H2 to top contenders for One"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Adding H3 to top contenders for One"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Adding H3 to top contenders for Two"), 1);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.starts_with("Assigned: "); }),
            0);
  EXPECT_EQ(w.Contenders(1), (Lines{"H2", "H3"}));
  EXPECT_EQ(w.Contenders(2), (Lines{"H3"}));
}

TEST(BuildContendersTrace, EveryPlaceIsTriedWhileACandidateIsFree) {
  // No team fits a heavy title (a team is no roster wrestler and weighs 0 there), but both stay
  // free: each of the three places tests them again, each test with its trace line.
  World w;
  const int heavy = w.AddWeightClass("Heavy", 201, 999);
  const int a = w.AddWrestler({.name = "Al A", .weight = 250});
  const int b = w.AddWrestler({.name = "Bo B", .weight = 260});
  // Both men and the entry's maxWeight lie within 201 to 999, so the refusal can come only from
  // the team's name not being in the roster.
  w.AddPoints(w.db.tag,
              {.name = "Al A and Bo B", .rating = 9, .maxWeight = 260, .members = {a, b}});
  w.AddPoints(w.db.tag,
              {.name = "Bo B and Al A", .rating = 8, .maxWeight = 260, .members = {b, a}});
  const int t = w.AddTitle("vacant", "Heavy Tag", 2);
  w.db.titles[t].weightClassIndex = heavy;
  w.Build(t, 3);
  Lines trace;
  for (const std::string& line : w.ReadLines("log.txt"))
    if (line.starts_with(" 1 ")) trace.push_back(line);
  // Behind the title's name stand the place being filled and the candidate's rank: three places
  // times two candidates make six lines.
  EXPECT_EQ(
      trace,
      (Lines{" 1  0 Heavy Tag 1 1 Al A and Bo B 1 0", " 1  0 Heavy Tag 1 2 Bo B and Al A 1 0",
             " 1  0 Heavy Tag 2 1 Al A and Bo B 1 0", " 1  0 Heavy Tag 2 2 Bo B and Al A 1 0",
             " 1  0 Heavy Tag 3 1 Al A and Bo B 1 0", " 1  0 Heavy Tag 3 2 Bo B and Al A 1 0"}));
  EXPECT_EQ(w.Contenders(t), Lines{});
}

TEST(BuildContendersChoice, ChampionsAreNotTheirOwnContenders) {
  // The points tables name a team with its members after it; the title names the team alone, or
  // its members joined by "/".
  World w;
  // The 900 and 850 entries are one team with its members in either order. "The Golden Assassinsx"
  // merely begins with the same words and must count as another team.
  w.Team("The Golden Assassins (Bruce Zanvic and Brad Jarrett)", 900);
  w.Team("The Golden Assassins (Brad Jarrett and Bruce Zanvic)", 850);
  w.Team("Al A and Bo B (The Bruisers)", 800);
  w.Team("The Golden Assassinsx", 700);
  w.Team("Cy C and Di D", 600);
  const int world = w.AddTitle("The Golden Assassins", "World Tag Titles", 2);
  const int tv = w.AddTitle("Al A/Bo B", "TV Tag Titles", 2);
  const std::optional<Lines> list = w.Build(world);
  ASSERT_TRUE(list.has_value());
  // A holder taken from a later title is listed under the name that title gives, "Al A/Bo B", and
  // not under that of the ratings entry.
  EXPECT_EQ(*list,
            (Lines{"Champions. The Golden Assassins", "--------------------------------------",
                   "Al A/Bo B (+0)", "The Golden Assassinsx (+0)", "Cy C and Di D (+0)"}));
  // The first entry of each holder is marked as holding a title; the champions' second entry
  // is free, but never their own title's contender.
  const Lines log = w.ReadLines("log.txt");
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "Used: The Golden Assassins (Bruce Zanvic and Brad Jarrett)"),
            log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Used: Al A and Bo B (The Bruisers)"), log.end());
  EXPECT_EQ(w.Contenders(tv), (Lines{"The Golden Assassins (Brad Jarrett and Bruce Zanvic)"}));
}

TEST(BuildContendersChoice, EarlierTitlesChooseFirstWhicheverTitleIsShown) {
  // Both rounds must fill the two tables alike; the title shown changes just the returned list.
  for (const int shown : {1, 2}) {
    World w;
    w.Rated({.name = "Holder A"}, 50);
    w.Rated({.name = "Holder B"}, 2000);  // the best rated, but he holds a title
    // Ratings run from 999 for "Free 1" down to 988 for "Free 12". Title A takes Holder B and the
    // first four, which leaves "Free 5" to "Free 9" for Title B.
    for (int i = 1; i <= 12; ++i) w.Rated({.name = "Free " + std::to_string(i)}, 1000 - i);
    w.AddTitle("Holder A", "Title A", 1);
    w.AddTitle("Holder B", "Title B", 1);
    const std::optional<Lines> list = w.Build(shown);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(w.Contenders(1), (Lines{"Holder B", "Free 1", "Free 2", "Free 3", "Free 4"}));
    EXPECT_EQ(w.Contenders(2), (Lines{"Free 5", "Free 6", "Free 7", "Free 8", "Free 9"}));
    EXPECT_EQ((*list)[0], shown == 1 ? "Champion: Holder A" : "Champion: Holder B");
    // Two heading lines and five contenders.
    EXPECT_EQ(list->size(), 7u);
    const Lines log = w.ReadLines("log.txt");
    EXPECT_NE(std::find(log.begin(), log.end(), "Used: Holder B"), log.end());
  }
}

TEST(BuildContendersChoice, WeightClassesAndSpecialClasses) {
  World w;
  const int light = w.AddWeightClass("Light", 100, 200);
  const int heavy = w.AddWeightClass("Heavy", 201, 999);
  // An assigned class overrides the weight: 300 still fits Light here, while the next wrestler, at
  // 150, is refused because he is assigned to Heavy.
  w.Rated({.name = "Big Special", .weight = 300, .weightClassIndex = light}, 900);
  w.Rated({.name = "Small Heavy", .weight = 150, .weightClassIndex = heavy}, 800);
  w.Rated({.name = "Edge Guy", .weight = 200}, 700);  // exactly the class maximum
  // Both limits belong to the class, so 200 and 100 fit, but 201 does not.
  w.Rated({.name = "Too Big", .weight = 201}, 600);
  w.Rated({.name = "Low Edge", .weight = 100}, 500);
  const int t = w.AddTitle("vacant", "Light Title", 1);
  w.db.titles[t].weightClassIndex = light;
  w.Build(t);
  EXPECT_EQ(w.Contenders(t), (Lines{"Big Special", "Edge Guy", "Low Edge"}));

  // A vacant holder reads as the champion line and is never anybody's contender.
  World v;
  v.Rated({.name = "Someone"}, 10);
  const int first = v.AddTitle("Someone Else", "First", 1);
  v.AddTitle("vacant", "Second", 1);
  EXPECT_EQ(v.Build(2, 0)->front(), "Champion: vacant");
  EXPECT_EQ(v.Contenders(first), Lines{});
}

TEST(BuildContendersChoice, HoldersOfLaterTitlesMustFitTheTitle) {
  World w;
  const int light = w.AddWeightClass("Light", 0, 200);
  w.Rated({.name = "Light Champ", .weight = 190}, 10);
  w.Rated({.name = "Heavy Champ", .weight = 250}, 10);
  w.Rated({.name = "Woman Champ", .weight = 150, .gender = 1}, 10);
  w.Rated({.name = "Styled Champ", .weight = 150, .styleBits = 4}, 10);
  // Each later holder but one fails a single condition: Heavy Champ the weight with 250 over 200,
  // Woman Champ the gender, Light Champ the style. Some Team holds a title of another match type.
  const int t = w.AddTitle("Someone", "Light Title", 1);
  w.db.titles[t].weightClassIndex = light;
  w.db.titles[t].gender = 0;
  w.db.titles[t].styleMask = 4;
  w.AddTitle("Heavy Champ", "Heavy Title", 1);
  w.AddTitle("Woman Champ", "Women's Title", 1);
  w.AddTitle("Light Champ", "Unstyled Title", 1);
  w.AddTitle("Styled Champ", "Styled Title", 1);
  w.AddTitle("Some Team", "Tag Title", 2);
  // With a count of 0 nobody can get in by rating, so the table shows exactly which holders
  // passed.
  w.Build(t, 0);
  EXPECT_EQ(w.Contenders(t), (Lines{"Styled Champ"}));
}

TEST(BuildContendersChoice, ShowCountBelowTheInitialContendersAndAbove100) {
  World w;
  for (const char* n : {"H1", "H2", "H3", "H4"}) w.Rated({.name = n}, 1);
  for (int i = 1; i <= 120; ++i) w.Rated({.name = "Free " + std::to_string(i)}, 1000 - i);
  w.AddTitle("H1", "One", 1);
  w.AddTitle("H2", "Two", 1);
  w.AddTitle("H3", "Three", 1);
  // The count does not cut off the later holders: H2 and H3 both stay although one place was asked
  // for.
  w.Build(1, 1);
  EXPECT_EQ(w.Contenders(1), (Lines{"H2", "H3"}));

  // A new Build starts over, with the wrestlers given out by the last one free again. The count
  // stops at 100: H2, H3 and 98 free wrestlers, which leaves 22 of the 120 for title 2.
  const std::optional<Lines> list = w.Build(1, 150);
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(w.db.titles[1].contenders.count, 100);
  // The 100 contenders and the two heading lines.
  EXPECT_EQ(list->size(), 102u);
  EXPECT_EQ(w.db.titles[2].contenders.count, 24);  // H3, the 22 free ones left and H4
}

TEST(BuildContendersChoice, TeamsAndGenders) {
  World w;
  const int a = w.AddWrestler({.name = "Al A"});
  const int b = w.AddWrestler({.name = "Bo B"});
  const int c = w.AddWrestler({.name = "Cy C", .gender = 1});
  const int d = w.AddWrestler({.name = "Di D", .gender = 1});
  w.Team("Al A and Bo B", 900, 0, {a, b});
  w.Team("Al A and Di D", 800, -2, {a, d});  // mixed
  w.Team("Cy C and Di D", 700, 1, {c, d});
  w.Team("The Champs", 600, 0, {a, b});
  // This title keeps the default gender, which accepts men's, women's and mixed teams alike.
  const int all = w.AddTitle("Al A/Bo B", "Open Tag Titles", 2);
  const std::optional<Lines> list = w.Build(all);
  // "Al A and Bo B" is no roster name and reads as the holder with " and " for "/": left out.
  EXPECT_EQ(w.Contenders(all), (Lines{"Al A and Di D", "Cy C and Di D", "The Champs"}));
  EXPECT_EQ(list->front(), "Champions. Al A/Bo B");

  // The teams have no roster record, so they differ here in rating and gender. The men's title
  // must refuse the mixed and the women's team by the gender of their entries.
  World g;
  g.Team("Al A and Bo B", 900, 0);
  g.Team("Al A and Di D", 800, -2);
  g.Team("Cy C and Di D", 700, 1);
  const int men = g.AddTitle("vacant", "Men's Tag", 2);
  g.db.titles[men].gender = 0;
  const int women = g.AddTitle("vacant", "Women's Tag", 2);
  g.db.titles[women].gender = 1;
  const int heavy = g.AddTitle("vacant", "Heavy Tag", 2);
  // A team's weight reads as 0, below the minimum of 201.
  g.db.titles[heavy].weightClassIndex = g.AddWeightClass("Heavy", 201, 999);
  g.Build(men);
  EXPECT_EQ(g.Contenders(men), (Lines{"Al A and Bo B"}));
  g.Build(women);
  EXPECT_EQ(g.Contenders(women), Lines{});  // teams read as male, weight 0
  g.Build(heavy);
  EXPECT_EQ(g.Contenders(heavy), Lines{});
}

TEST(BuildContendersChoice, NoTitleOrTooManyPeoplePerSideChangesNothing) {
  World w;
  w.Rated({.name = "Al A"}, 1);
  // Four people per side is over the limit of three. Title 0 and a number past the last title are
  // refused in the same way.
  const int eight = w.AddTitle("Al A", "Eight Man", 4);
  EXPECT_FALSE(w.Build(0).has_value());
  EXPECT_FALSE(w.Build(eight).has_value());
  EXPECT_FALSE(w.Build(eight + 1).has_value());
  // The refusal comes before the log is started, so no trace is left.
  EXPECT_EQ(w.Read("log.txt"), "");
}

}  // namespace
}  // namespace kav::ratings
