// A small game world held in memory for the ratings engine's tests: a roster, titles with their
// contender tables, points tables and weight classes, and a temporary working folder for the
// card archive and the logs.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "database/name_store.h"
#include "database/tables.h"
#include "platform/file_system.h"
#include "ratings/ratings_state.h"
#include "support/temp_dir.h"

namespace kav::testing {

struct NewWrestler {
  std::string name;
  std::string shortName;  // the last word of the name when empty
  int weight = 220;
  int gender = 0;
  int styleBits = 0;
  int weightClassIndex = 0;
  int brandIndex = 0;
};

struct NewPoints {
  std::string name;
  double rating = 0;
  int matches = 1, wins = 0, losses = 0, draws = 0, streak = 0;
  int maxWeight = 220;
  int gender = 0;
  int brandIndex = 0;
  std::vector<int> members;  // roster indexes
};

class RatingsWorld {
 public:
  RatingsWorld();
  ~RatingsWorld();

  database::NameText Name(std::string_view text) { return names.Make(text); }
  int AddWrestler(const NewWrestler& given);
  int AddWeightClass(std::string_view name, int minWeight, int maxWeight);
  int AddTitle(std::string_view holder, std::string_view displayName, int matchType);
  // Entry 0 becomes the title's holder, entries 1.. the contenders given.
  void SetContenders(int title, std::initializer_list<std::string_view> contenders);
  // Adds an entry; the orders are rebuilt from the entries (ranking by rating, ...).
  int AddPoints(database::PointsTable& table, const NewPoints& given);

  // The file's bytes after every pending log line was written.
  std::string Read(std::string_view file);
  std::vector<std::string> ReadLines(std::string_view file);  // split at CR LF

  TempDir dir;
  platform::FileSystem fs;
  database::NameStore names;
  database::Database db;
  ratings::RatingsState state;
};

}  // namespace kav::testing
