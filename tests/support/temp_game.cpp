/*
 * Builds a sample game by running kav-gamegen through RunCommand and taking exit code 0 as
 * success.
 */
#include "support/temp_game.h"

#include <string>
#include <vector>

#include "support/run_plugin.h"

namespace kav::testing {

bool GenerateGame(const std::filesystem::path& outDir, const GameSize& size) {
  const std::vector<std::string> argv = {std::string(KAV_TOOLS_DIR) + "/kav-gamegen",
                                         "--seed",
                                         std::to_string(size.seed),
                                         "--wrestlers",
                                         std::to_string(size.wrestlers),
                                         "--cards",
                                         std::to_string(size.cards),
                                         outDir.string()};
  return RunCommand(std::filesystem::current_path(), argv).exitCode == 0;
}

// dir_ is declared before ok_ and so is constructed first; swapping the two members would pass the
// path of a folder not yet constructed.
TempGame::TempGame(const GameSize& size) : ok_(GenerateGame(dir_.Path(), size)) {}

}  // namespace kav::testing
