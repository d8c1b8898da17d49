// The in-memory game database: roster, weight classes, brands, titles and points tables.
// Tables keep the game's 1-based indexes: slot 0 is the "All" or empty record, and a vector's
// size is its count + 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/member_list.h"
#include "database/name_lookup.h"
#include "database/name_store.h"
#include "database/teams_file.h"

namespace kav::database {

struct Wrestler {
  NameText name;
  NameText shortName;
  std::int32_t statusCode = 0;
  std::int32_t rosterClass = 0;  // 1 hired, 2 other, 0 not counted when RosterScope is 0
  std::int32_t weight = 0;
  std::int32_t gender = 0;  // 0 male, 1 female
  std::int32_t styleBits = 0;
  std::int32_t weightClassIndex = 0;  // special weight class, 0: none
  std::int32_t pendingWeightClass = 0;
  std::int32_t brandIndex = 0;  // 0: none
  std::int32_t pendingBrand = 0;
};

struct WeightClass {
  NameText name;
  std::int32_t minWeight = 0;
  std::int32_t maxWeight = 0;
};

// Where an archived segment lies: the card file and the byte position of its n line.
struct TitleMatch {
  std::string fileName;
  std::uint64_t position = 0;
};

struct ContenderEntry {
  NameText name;
  std::int32_t total = 0;
};

// The champion (entry 0) and the contenders (1..count) of one title with their head-to-head
// points: Cell(k, j) holds the net points that entry j won against entry k.
struct ContenderTable {
  static constexpr int kCapacity = 100;
  std::int32_t count = 0;
  std::vector<ContenderEntry> entries = std::vector<ContenderEntry>(kCapacity + 1);
  std::vector<std::int32_t> headToHead =
      std::vector<std::int32_t>((kCapacity + 1) * (kCapacity + 1));
  std::int32_t& Cell(int k, int j) { return headToHead[k * (kCapacity + 1) + j]; }
};

struct Title {
  NameText holder;
  NameText displayName;
  std::int32_t matchType = 0;  // people per side
  std::int32_t weightClassIndex = 0;
  std::int32_t gender = 2;  // 0 male, 1 female, 2 all
  std::int32_t styleMask = 0;
  std::int32_t brandIndex = 0;
  ContenderTable contenders;
  std::vector<TitleMatch> matches;  // archive order, the latest last
};

struct PointsEntry {
  NameText name;
  std::int32_t matches = 0;
  std::int32_t wins = 0;
  std::int32_t losses = 0;
  std::int32_t draws = 0;
  std::int32_t streak = 0;
  double scoreTotal = 0;
  double rating = 0;
  MemberList members;  // wrestler indexes in text order
  std::int32_t memberCount = 0;
  std::int32_t weightClassIndex = 0;
  std::int32_t maxWeight = 0;
  std::int32_t gender = 0;  // 0, 1, or -2 when the members differ
  std::int32_t brandIndex = 0;
  std::int64_t winsKey = 0;
  std::int64_t drawsKey = 0;
};

struct PointsTable {
  std::int32_t entryCount = 0;
  std::vector<PointsEntry> entries = std::vector<PointsEntry>(1);  // 1..entryCount
  // Entry indexes for ranks 1..entryCount (slot 0 unused).
  std::vector<std::int32_t> rankingOrder, nameOrder, winsOrder, lossesOrder, drawsOrder,
      streakOrder;
};

enum class RatingsType { Singles = 0, TagTeam = 1, SixMan = 2, Overall = 3 };

struct Database {
  std::vector<Wrestler> wrestlers = std::vector<Wrestler>(1);  // 1..WrestlerCount
  std::vector<std::int32_t> wrestlerOrder = std::vector<std::int32_t>(1);
  std::vector<WeightClass> weightClasses = std::vector<WeightClass>(1);  // 0 is "All"
  std::vector<NameText> brandNames = std::vector<NameText>(1);           // 0 is "All"/empty
  std::vector<Title> titles = std::vector<Title>(1);                     // 1..TitleCount
  std::vector<NameText> titleNameList;  // DisplayNames in load order
  PointsTable singles, tag, sixMan, overall;

  int WrestlerCount() const { return static_cast<int>(wrestlers.size()) - 1; }
  int WeightClassCount() const { return static_cast<int>(weightClasses.size()) - 1; }
  int BrandCount() const { return static_cast<int>(brandNames.size()) - 1; }
  int TitleCount() const { return static_cast<int>(titles.size()) - 1; }
  PointsTable& Table(RatingsType type) {
    switch (type) {
      case RatingsType::TagTeam:
        return tag;
      case RatingsType::SixMan:
        return sixMan;
      case RatingsType::Overall:
        return overall;
      default:
        return singles;
    }
  }

  // First roster index by exact name, kept by the roster loader for FindWrestler.
  NameLookup firstWrestlerByName;  // each name's first wrestler
  // The game's teams file, read once per run by the participant operations.
  TeamsFile teams;
  // Whether circdb.dat and card.ttl could be opened at load: when not, the user's wwcl.dat and
  // details.ttl are kept as they are at shutdown.
  bool circdbOpened = false;
  bool cardTtlOpened = false;
};

}  // namespace kav::database
