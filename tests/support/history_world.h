// A small game world for the Chronix tests: a roster, titles, teams, card-name pairs and the
// engine's context over a temporary game folder ("game", with "data" beside it).
#pragma once

#include <string>
#include <vector>

#include "database/name_store.h"
#include "database/run_state.h"
#include "database/tables.h"
#include "history/chronix_context.h"
#include "platform/file_system.h"
#include "support/card_archive_builder.h"
#include "support/temp_dir.h"

namespace kav::testing {

struct TeamText {
  std::string first, second, name;
};

class HistoryWorld {
 public:
  HistoryWorld();
  ~HistoryWorld();
  HistoryWorld(const HistoryWorld&) = delete;
  HistoryWorld& operator=(const HistoryWorld&) = delete;

  void AddWrestler(const std::string& name, int rosterClass = 1);
  void AddTitle(const std::string& name, int matchType = 1);
  void AddCardName(const std::string& cardName, const std::string& rosterName);
  // teams.dat in the game folder and in the data folder beside it.
  void WriteTeams(const std::vector<TeamText>& teams);
  void WriteArchive(const std::vector<CardText>& cards, const std::vector<std::string>& overview);

  // A file of the game folder after every pending log line has been written; empty when missing.
  std::string Read(const std::string& gamePath);
  bool Exists(const std::string& gamePath);
  // The history folder's file names, sorted.
  std::vector<std::string> HistoryFiles();

  TempDir dir;
  platform::FileSystem fs;
  database::NameStore names;
  database::Database db;
  database::RunState run;
  history::HistoryState state;
  history::ChronixContext ctx;
};

}  // namespace kav::testing
