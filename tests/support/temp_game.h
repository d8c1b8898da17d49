// A generated sample game (kav-gamegen) in a temporary folder that removes itself:
//
//   kav::testing::TempGame game({.seed = 3, .wrestlers = 60, .cards = 40});
//   ASSERT_TRUE(game.Ok());
//   platform::FileSystem fs(game.Game());          // the plugin's working folder
//   RunPluginScript(game.Game(), "...", {".\\plugins", "KAVRNKLT", "1"});
//
// Root() holds data/ (the shared data folder), game/ (the running game, with the plugin data
// folders KAVRNKLT and KAVCHRNX) and kav.cnf. The same size always gives the same bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace kav::testing {

struct GameSize {
  int seed = 1;
  int wrestlers = 60;
  int cards = 40;
};

// Runs KAV_TOOLS_DIR/kav-gamegen into outDir; true when it succeeded.
bool GenerateGame(const std::filesystem::path& outDir, const GameSize& size);

class TempGame {
 public:
  explicit TempGame(const GameSize& size = {});

  bool Ok() const { return ok_; }
  const std::filesystem::path& Root() const { return dir_.Path(); }
  std::filesystem::path Game() const { return dir_.Path() / "game"; }
  std::filesystem::path Data() const { return dir_.Path() / "data"; }
  // Files below Root(), e.g. "game/card.ttl".
  std::string Read(std::string_view relative) const { return dir_.Read(relative); }
  void Write(std::string_view relative, std::string_view bytes) const {
    dir_.Write(relative, bytes);
  }

 private:
  TempDir dir_;
  bool ok_ = false;
};

}  // namespace kav::testing
