/*
 * Builds the random world that the archive and the game files are made from: people, managers, tag
 * teams, titles, classes and brands. BuildWorld works in stages that lean on each other: people
 * come first, then their details and aliases, then the roster, and from these the teams. People
 * and teams are referred to by their index, so w.people must not be reordered once the roster and
 * teams exist. Sets of names already used keep people, aliases and team names unique, and TeamOf
 * later looks up the pairs stored here.
 */
#include "world.h"

#include <algorithm>
#include <set>

#include "database/roster.h"

namespace kav::gamegen {

namespace {

// Pick chooses by index and list size, so adding, removing or moving an entry in these name lists
// changes the world that a given seed produces.
const std::vector<std::string> kMaleFirst = {
    "Adam",  "Alex",   "Andre", "Barry", "Ben",   "Bill",  "Bobby",  "Brad",  "Brett", "Brian",
    "Bruce", "Buck",   "Carl",  "Chad",  "Chris", "Chuck", "Clay",   "Cody",  "Colt",  "Curt",
    "Dan",   "Darren", "Dave",  "Dean",  "Derek", "Dick",  "Don",    "Doug",  "Duke",  "Dusty",
    "Earl",  "Eddie",  "Eric",  "Frank", "Gary",  "Gene",  "Glen",   "Greg",  "Hank",  "Harley",
    "Jack",  "Jake",   "Jerry", "Jim",   "Joe",   "John",  "Johnny", "Kevin", "Kurt",  "Lance",
    "Larry", "Lex",    "Mark",  "Marty", "Matt",  "Mike",  "Nick",   "Owen",  "Paul",  "Pete",
    "Randy", "Ray",    "Rick",  "Rob",   "Ron",   "Ross",  "Roy",    "Scott", "Sean",  "Shane",
    "Sid",   "Stan",   "Steve", "Ted",   "Terry", "Tom",   "Tony",   "Troy",  "Vince", "Wade"};
const std::vector<std::string> kFemaleFirst = {
    "Alundra", "Amy",    "Beth",  "Candy",  "Carla", "Dana",   "Debbie", "Donna",
    "Gail",    "Jackie", "Jenny", "Judy",   "Kelly", "Kim",    "Lana",   "Leilani",
    "Linda",   "Lisa",   "Luna",  "Madusa", "Mae",   "Maria",  "Melina", "Molly",
    "Nora",    "Paige",  "Rita",  "Rosa",   "Sable", "Sandy",  "Sara",   "Sherri",
    "Stacy",   "Tammy",  "Terri", "Tina",   "Trish", "Velvet", "Wendi",  "Zelda"};
const std::vector<std::string> kLast = {
    "Adams",     "Anderson", "Austin",   "Backlund", "Bates",      "Blackwell", "Blair",
    "Brody",     "Bradley",  "Brisco",   "Brown",    "Cage",       "Callahan",  "Carter",
    "Casey",     "Cole",     "Colon",    "Cooper",   "Crockett",   "Dalton",    "Daniels",
    "Decker",    "Dillon",   "Douglas",  "Duncan",   "Eaton",      "Edwards",   "Ellering",
    "Enos",      "Fargo",    "Fields",   "Fuller",   "Funk",       "Garvin",    "Gibson",
    "Gordy",     "Graham",   "Guerrero", "Hansen",   "Harris",     "Hart",      "Hayes",
    "Hennig",    "Holly",    "Horowitz", "Houston",  "Jarrett",    "Johnson",   "Jones",
    "Kane",      "Kelly",    "Knight",   "Koloff",   "Landel",     "Lane",      "Lawler",
    "Lewis",     "Lombardi", "Malenko",  "Martel",   "Mathews",    "Miller",    "Morgan",
    "Morton",    "Muraco",   "Murdoch",  "Neidhart", "Nelson",     "Norton",    "Orndorff",
    "Patterson", "Pillman",  "Race",     "Reed",     "Rhodes",     "Richards",  "Roberts",
    "Rogers",    "Rose",     "Rude",     "Santana",  "Savage",     "Sawyer",    "Scott",
    "Sharpe",    "Slater",   "Snow",     "Steele",   "Steiner",    "Stevens",   "Studd",
    "Sullivan",  "Taylor",   "Thesz",    "Tolos",    "Valentine",  "Vaughn",    "Wallace",
    "Ware",      "Watts",    "Windham",  "Wright",   "Youngblood", "Zbyszko"};
// Joined with an ending from the next list, as in "Kraw" + "czyk"; 32 starts and 32 endings give
// 1024 pairs.
const std::vector<std::string> kSyllableStart = {
    "Bar", "Bel", "Bran", "Cal", "Cor", "Dar", "Del", "Dom",  "Fal",  "Gar", "Hal",
    "Jan", "Kel", "Kor",  "Lan", "Mar", "Mor", "Nor", "Pal",  "Ral",  "San", "Sel",
    "Tal", "Tor", "Val",  "Ver", "Wal", "Win", "Zan", "Kraw", "Stan", "Mal"};
const std::vector<std::string> kSyllableEnd = {
    "ano", "berg", "bury", "czyk", "den",   "dez",   "ford",  "ham",  "ini",  "ley",  "lin",
    "man", "more", "nik",  "off",  "ova",   "quist", "ridge", "sen",  "ski",  "son",  "stein",
    "ton", "vic",  "well", "wick", "worth", "zek",   "ardo",  "etti", "ovic", "ander"};
const std::vector<std::string> kAdjectives = {
    "Midnight", "Iron",      "Wild",     "Golden",   "Savage", "Rock",   "Road",    "Steel",
    "Southern", "Killer",    "Fabulous", "Flying",   "Hart",   "Nasty",  "Natural", "Heavenly",
    "Mighty",   "Royal",     "Young",    "Dynamite", "Blue",   "Black",  "Silver",  "Thunder",
    "Desert",   "Brain",     "Legion",   "Power",    "Rough",  "Outlaw", "Masked",  "Cosmic",
    "Atomic",   "Hollywood", "Texas",    "Arctic"};
const std::vector<std::string> kNouns = {
    "Riders",   "Express",    "Warriors",   "Connection", "Busters",    "Bombers",
    "Sheiks",   "Brothers",   "Destroyers", "Bulldogs",   "Machines",   "Raiders",
    "Rockers",  "Horsemen",   "Outlaws",    "Crushers",   "Hitmen",     "Assassins",
    "Vikings",  "Titans",     "Cowboys",    "Wolves",     "Demolition", "Invaders",
    "Patriots", "Gladiators", "Knights",    "Renegades",  "Nation",     "Hooligans"};
const std::vector<std::string> kManagerFirst = {"Bobby", "Jimmy",  "Paul",  "Gary",    "Harvey",
                                                "Slick", "Oliver", "Percy", "Skandor", "Sunny",
                                                "Missy", "Woman",  "Teddy", "Lou"};
const std::vector<std::string> kManagerLast = {
    "Heenan",  "Hart",     "Bearer", "Ellering", "Hart",    "Wippleman",  "Humperdink",
    "Pringle", "Cornette", "Albano", "Blassie",  "Valiant", "Dangerously"};
// Used by position, not drawn: title t takes entry t, so the first entry names the most important
// title.
const std::vector<std::string> kRegions = {"World",
                                           "North American",
                                           "Intercontinental",
                                           "United States",
                                           "European",
                                           "Pacific",
                                           "Southern",
                                           "Eastern",
                                           "Western",
                                           "Canadian",
                                           "Mexican",
                                           "Asian",
                                           "Atlantic",
                                           "Texas",
                                           "Mid-South",
                                           "Central",
                                           "Northern",
                                           "Caribbean",
                                           "Florida",
                                           "Global",
                                           "Continental",
                                           "International",
                                           "National",
                                           "Southwest",
                                           "Midwest",
                                           "Great Lakes",
                                           "Pan-Pacific",
                                           "Oriental",
                                           "British Commonwealth",
                                           "Trans-Atlantic",
                                           "Americas"};

// Returns a single surname: from the fixed list in 40 of 100 cases, otherwise put together from
// two syllables.
std::string SurnamePool(Rng& rng) {
  if (rng.Percent(40)) return rng.Pick(kLast);
  return rng.Pick(kSyllableStart) + rng.Pick(kSyllableEnd);
}

// Puts a in the upper 32 bits and b in the lower, so the order counts: (1, 2) and (2, 1) are
// different keys. The casts through uint32_t keep a negative b from spreading its sign bits over
// a.
std::uint64_t PairKey(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}

// A few wrestlers whose names exercise the readers: a mononym, a double quote, an apostrophe,
// Windows-1252 letters, a record that names someone else, a short name unlike the last word.
void AddSpecialPeople(World& w, std::set<std::string>& used) {
  struct Special {
    const char* name;
    const char* recordName;
    const char* recordShort;
    int gender;
  };
  // The last name is split into two literals because a hex escape takes every hex digit after it:
  // in one piece, the "e" after \xE9 would be read as part of the escape.
  const Special specials[] = {
      {"Vortex", "Vortex", "Vortex", 0},
      {"Rex \"Hammer\" Dalton", "Rex \"Hammer\" Dalton", "Hammer", 0},
      {"Sean O'Rourke", "Sean O'Rourke", "O'Rourke", 0},
      {"Jos\xE9 Ram\xEDrez", "Jos\xE9 Ram\xEDrez", "Ram\xEDrez", 0},
      {"Big Tony Vance", "Tony Vance", "Tony", 0},  // circdb has a newer name
      {"Rey Cortez", "Rey Cortez", "Rey", 0},
      {"Ren\xE9"
       "e M\xFCller",
       "Ren\xE9"
       "e M\xFCller",
       "M\xFCller", 1},
  };
  // These people take the first places in w.people, which is why onRoster can be set outright.
  // Their names go into used so that no drawn person repeats one.
  for (const Special& s : specials) {
    Person p;
    p.name = s.name;
    p.recordName = s.recordName;
    p.recordShort = s.recordShort;
    p.gender = s.gender;
    p.onRoster = true;
    used.insert(p.name);
    w.people.push_back(p);
  }
}

}  // namespace

// Accepts the two in either order, since BuildWorld stores both keys; -1 means that they are not a
// team.
int TeamOf(const World& world, int a, int b) {
  const auto found = world.teamByPair.find(PairKey(a, b));
  return found == world.teamByPair.end() ? -1 : found->second;
}

// Needs a rosterSize of at least 1, as teams are drawn from the roster by index; main admits 2 or
// more. All draws come from one stream, so a call to rng added, dropped or moved here changes what
// is generated after it, in BuildArchive and WriteGame too.
World BuildWorld(Rng& rng, int rosterSize, int cards) {
  World w;
  w.cards = cards;
  w.moves = {"Piledriver",    "DDT",       "Powerbomb",    "Figure Four", "Superkick",
             "Clothesline",   "Tombstone", "Diving Elbow", "Stunner",     "Spinebuster",
             "Moonsault",     "Lariat",    "Backbreaker",  "Leg Drop",    "Frog Splash",
             "German Suplex", "Bulldog",   "Atomic Drop"};
  w.holds = {"Sharpshooter", "Camel Clutch", "Sleeper",           "Crossface", "Ankle Lock",
             "Boston Crab",  "Cobra Clutch", "Abdominal Stretch", "Armbar",    "Dragon Sleeper"};
  // A class number elsewhere is the place in this list plus 1, so the constants 1 and 3 used for
  // titles below depend on this order. The ranges overlap: 225 fits the first two.
  w.weightClasses = {
      {"Heavyweight", 220, 999}, {"Light Heavyweight", 190, 230}, {"Cruiserweight", 0, 219}};
  w.brands = {"Monday Brawl", "Friday Clash"};

  std::set<std::string> used;
  if (rosterSize >= 20) AddSpecialPeople(w, used);
  // A roster of 200 gives 200 + 300 = 500 people.
  const int total = rosterSize + rosterSize * 3 / 2;  // roster and former wrestlers
  while (static_cast<int>(w.people.size()) < total) {
    Person p;
    p.gender = rng.Percent(18) ? 1 : 0;
    const std::string first = rng.Pick(p.gender ? kFemaleFirst : kMaleFirst);
    const std::string last = SurnamePool(rng);
    p.name = first + " " + last;
    // A repeated name is dropped before the push, so the index stays free for the next try; the
    // random numbers it used stay spent.
    if (!used.insert(p.name).second) continue;
    // Decided by index before the push: the first rosterSize people form the roster, those after
    // them are former wrestlers.
    p.onRoster = static_cast<int>(w.people.size()) < rosterSize;
    p.recordName = p.name;
    // Mostly the surname, but in 8 of 100 records the first name, so a short name need not be the
    // last word.
    p.recordShort = rng.Percent(8) ? first : last;
    w.people.push_back(p);
  }

  for (std::size_t i = 0; i < w.people.size(); ++i) {
    Person& p = w.people[i];
    p.cardName = p.name;
    // The record's short name counts only if the record bears the same name. For "Big Tony Vance",
    // whose record says "Tony Vance", it is derived from the newer name instead.
    p.shortName =
        p.recordName == p.name ? p.recordShort : std::string(database::DerivedShortName(p.name));
    p.weight = p.gender ? rng.Between(105, 165) : rng.Between(175, 335);
    // Random low 16 bits, with bit 18 (262144) added for about one person in five.
    p.attributes = rng.Below(1 << 16) | (rng.Percent(20) ? 262144 : 0);
    p.style = rng.Below(256);
    if (p.onRoster) {
      const int r = rng.Below(100);
      // One roll picks the band, and only the chosen band draws again. A roll of 83 gives 0, 88
      // gives a value from 101 to 160, and 97 gives -1.
      p.status = r < 80   ? rng.Between(1, 99)
                 : r < 86 ? 0
                 : r < 90 ? rng.Between(101, 160)
                 : r < 96 ? 100
                          : -1;
      // Half are there from card 0, the rest join during the first half. max keeps the range at 1
      // or more when there are fewer than two cards.
      p.activeFrom = rng.Percent(50) ? 0 : rng.Below(std::max(1, cards / 2));
      p.activeTo = cards;
      // The draw may itself give 0, so fewer than 15 in 100 end up with a class; the brand draw
      // below starts at 1.
      if (rng.Percent(15)) p.weightClass = rng.Between(0, static_cast<int>(w.weightClasses.size()));
      if (rng.Percent(30)) p.brand = rng.Between(1, static_cast<int>(w.brands.size()));
      if (p.weightClass == 0 && p.brand == 0 && rng.Percent(5)) p.brand = 1;
    } else {
      p.status = 0;
      p.activeFrom = rng.Percent(60) ? 0 : rng.Below(std::max(1, cards / 4));
      // With 100 cards the start is 0 to 24 and the span 25 to 75, so a former wrestler ends at 99
      // at the latest, before the roster's 100.
      p.activeTo = p.activeFrom + std::max(1, rng.Between(cards / 4, cards * 3 / 4));
    }
  }
  // A few wrestlers appear on cards under another name.
  std::set<std::string> cardNames;
  for (std::size_t i = 0; i < w.people.size(); ++i) {
    Person& p = w.people[i];
    // One-word names such as "Vortex" keep their own. The draw stands last and is made only for
    // those who pass the other tests, so reordering the tests changes the random stream.
    if (!p.onRoster || p.name.find(' ') == std::string::npos || !rng.Percent(4)) continue;
    const std::string alias = "The " + rng.Pick(kAdjectives) + " " + p.shortName;
    // An alias equal to a real name or to an earlier alias would point to two people, so it is
    // given up and the wrestler keeps the own name.
    if (used.count(alias) || !cardNames.insert(alias).second) continue;
    p.cardName = alias;
  }

  const int people = static_cast<int>(w.people.size());
  for (int i = 0; i < people; ++i)
    if (w.people[i].onRoster) w.roster.push_back(i);
  // Rng's own Shuffle rather than std::shuffle, whose result may differ between standard
  // libraries.
  rng.Shuffle(w.roster);
  // A permutation of all people, former ones included; WriteGame relies on it to give everyone a
  // record.
  w.recordOrder.resize(static_cast<std::size_t>(people));
  for (int i = 0; i < people; ++i) w.recordOrder[i] = i;
  rng.Shuffle(w.recordOrder);

  // At least four managers. The index is appended from the 21st on, which takes a roster of 840 or
  // more.
  for (int m = 0; m < std::max(4, rosterSize / 40); ++m)
    w.managers.push_back(rng.Pick(kManagerFirst) + " " + rng.Pick(kManagerLast) +
                         (m >= 20 ? " " + std::to_string(m) : ""));
  for (Person& p : w.people)
    if (rng.Percent(10)) p.manager = rng.Below(static_cast<int>(w.managers.size()));

  // Tag teams: two wrestlers of the same gender, mostly from the roster.
  std::set<std::string> teamNames;
  const int teamCount = std::max(2, rosterSize / 5);
  // The limit on tries ends the loop when pairs or names run out. There are 36 * 30 = 1080 team
  // names, so a roster of 10000, which asks for 2000 teams, stops here instead.
  for (int tries = 0; static_cast<int>(w.teams.size()) < teamCount && tries < teamCount * 50;
       ++tries) {
    // The two are drawn independently, so they may be the same person or an existing team; the
    // check below drops such a try.
    const int a = rng.Percent(85) ? w.roster[rng.Below(static_cast<int>(w.roster.size()))]
                                  : rng.Below(people);
    const int b = rng.Percent(85) ? w.roster[rng.Below(static_cast<int>(w.roster.size()))]
                                  : rng.Below(people);
    if (a == b || w.people[a].gender != w.people[b].gender || TeamOf(w, a, b) >= 0) continue;
    std::string name = "The " + rng.Pick(kAdjectives) + " " + rng.Pick(kNouns);
    if (!teamNames.insert(name).second) continue;
    const int t = static_cast<int>(w.teams.size());
    w.teams.push_back({a, b, name});
    // Both orders are stored, so that TeamOf needs one lookup and the check above also catches a
    // reversed pair.
    w.teamByPair[PairKey(a, b)] = t;
    w.teamByPair[PairKey(b, a)] = t;
  }

  // Titles: the first ones are the most important (the largest title bonus).
  const int titleCount = std::clamp(rosterSize / 64, 4, 31);
  std::vector<std::string> regions = kRegions;
  for (int t = 0; t < titleCount; ++t) {
    TitleInfo title;
    const std::string& region = regions[static_cast<std::size_t>(t) % regions.size()];
    // The first four titles are singles, tag team, women's and six man, in that order. Later ones
    // are drawn: 0 and 5 to 9 are singles, 1 tag team, 2 women's, and 3 and 4 both six man.
    const int kind = t < 4 ? t : rng.Below(10);
    if (kind == 0 || kind >= 5) {
      title.matchType = 1;
      title.name = region + (t == 0 ? " Heavyweight Title" : " Title");
      // Reached only by a drawn kind, as the fixed ones end at 3; class 3 is Cruiserweight,
      // matching the name.
      if (kind == 9) {
        title.name = region + " Cruiserweight Title";
        title.weightClass = 3;
      }
      title.gender = t == 0 ? 0 : 2;
    } else if (kind == 1) {
      title.matchType = 2;
      title.name = region + " Tag Team Title";
    } else if (kind == 2) {
      title.matchType = 1;
      title.name = region + " Women's Title";
      title.gender = 1;
      title.competitorGender = 1;
    } else {
      title.matchType = 3;
      title.name = region + " Six Man Tag Team Title";
    }
    if (t >= static_cast<int>(regions.size())) title.name = "Second " + title.name;
    if (rng.Percent(25)) title.brand = rng.Between(1, static_cast<int>(w.brands.size()));
    // A single bit out of eight, the same range as a person's style: a draw of 3 gives 8.
    if (rng.Percent(10)) title.styleMask = 1 << rng.Below(8);
    // The first title is the Heavyweight one by name, so it is tied to class 1.
    if (t == 0) title.weightClass = 1;
    w.titles.push_back(title);
  }
  return w;
}

}  // namespace kav::gamegen
