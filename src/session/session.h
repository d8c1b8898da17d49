// The run state of one plugin run, created by main and passed by reference: the database, the
// tools' selections and what each engine keeps between calls. Nothing of it is global.
#pragma once

#include "database/name_store.h"
#include "database/run_state.h"
#include "database/tables.h"
#include "history/history_state.h"
#include "platform/file_system.h"
#include "ratings/ranklet_view.h"
#include "ratings/ratings_state.h"
#include "ui/ui.h"

namespace kav {

struct Session {
  Session(platform::FileSystem& fileSystem, ui::Ui& userInterface)
      : fs(fileSystem), ui(userInterface) {}

  platform::FileSystem& fs;
  ui::Ui& ui;
  database::NameStore names;
  database::RunState run;
  database::Database db;
  ratings::RankletView view;
  ratings::RatingsState ratings;
  history::HistoryState history;
};

}  // namespace kav
