// The generated world: every wrestler the game knows (the running game's roster and former
// wrestlers who appear only in older cards), tag teams, managers, titles, weight classes and
// brands, with everything the game files and the cards need to agree on.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "rng.h"

namespace kav::gamegen {

struct Person {
  std::string name;         // full name; the roster's Name for roster wrestlers
  std::string cardName;     // how cards write the name (cardwre.map ties it to `name`)
  std::string recordName;   // first line of the wrestler's record in wrestlrs.dat
  std::string recordShort;  // second line of that record
  std::string shortName;    // the short name the plugin derives (used in when-clauses)
  bool onRoster = false;    // listed in circdb.dat
  int status = 1;           // circdb.dat status code
  int gender = 0;           // 0 male, 1 female
  int weight = 0;
  int attributes = 0;  // bit 18 adds 1024 to the styles
  int style = 0;
  int manager = -1;                  // index into World::managers, -1: none
  int activeFrom = 0, activeTo = 0;  // cards (0-based) in which the wrestler may appear
  int weightClass = 0, brand = 0;    // the user's mapping (wwcl.dat), 0: none
};

struct TeamInfo {
  int first = 0, second = 0;  // person indexes
  std::string name;
};

struct TitleInfo {
  std::string name;
  int matchType = 1;                              // people per side
  int gender = 2;                                 // 2 all, 0 male, 1 female (details.ttl)
  int competitorGender = 0;                       // who competes for it
  int weightClass = 0, styleMask = 0, brand = 0;  // details.ttl
};

struct WeightClassInfo {
  std::string name;
  int minWeight, maxWeight;
};

struct World {
  std::vector<Person> people;    // roster and former wrestlers
  std::vector<int> roster;       // circdb.dat order: person indexes
  std::vector<int> recordOrder;  // wrestlrs.dat order: person indexes
  std::vector<TeamInfo> teams;
  std::unordered_map<std::uint64_t, int> teamByPair;  // both orders of each team's members
  std::vector<std::string> managers;
  std::vector<TitleInfo> titles;
  std::vector<WeightClassInfo> weightClasses;
  std::vector<std::string> brands;
  std::vector<std::string> moves, holds;
  int cards = 0;
};

World BuildWorld(Rng& rng, int rosterSize, int cards);

// The team formed by two people, -1 when they are no team.
int TeamOf(const World& world, int a, int b);

}  // namespace kav::gamegen
