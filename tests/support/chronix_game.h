// A generated game (kav-gamegen) loaded for the Chronix: the database tables the parse needs,
// the card-name pairs, and the engine's context over the game folder. Header-only, so that the
// benchmarks can use it as well as the tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "database/name_store.h"
#include "database/run_state.h"
#include "database/startup_steps.h"
#include "database/tables.h"
#include "history/chronix_context.h"
#include "platform/file_system.h"
#include "startup/plugin_files.h"

namespace kav::testing {

// Runs the generator into `out`; the game's working folder (the one holding card.inf), or an
// empty path when the generator failed.
inline std::filesystem::path GenerateGame(const std::filesystem::path& out, int seed, int wrestlers,
                                          int cards) {
  const std::string command = "'" KAV_TOOLS_DIR "/kav-gamegen' --seed " + std::to_string(seed) +
                              " --wrestlers " + std::to_string(wrestlers) + " --cards " +
                              std::to_string(cards) + " '" + out.string() + "' > /dev/null";
  if (std::system(command.c_str()) != 0) return {};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
    if (entry.path().filename() == "card.inf") return entry.path().parent_path();
  return {};
}

class ChronixGame {
 public:
  // Loads weight classes, brands, roster, titles and the card-name map from the folder.
  explicit ChronixGame(const std::filesystem::path& gameFolder)
      : fs(gameFolder), ctx{fs, db, run, state} {
    names.Start();
    database::Context c{fs, names, db, run};
    database::LoadWeightClasses(c);
    database::LoadBrands(c);
    database::LoadRoster(c);
    database::LoadTitles(c);
    startup::ReadCardNameMap(fs, names, run);
  }
  ~ChronixGame() {
    fs.FlushLogs();
    names.TearDown();
  }
  ChronixGame(const ChronixGame&) = delete;
  ChronixGame& operator=(const ChronixGame&) = delete;

  platform::FileSystem fs;
  database::NameStore names;
  database::Database db;
  database::RunState run;
  history::HistoryState state;
  history::ChronixContext ctx;
};

}  // namespace kav::testing
