// Writes a generated world and its archive as a game folder: OUTDIR/data (the shared data
// folder), OUTDIR/game (the running game, the plugin's working folder), OUTDIR/kav.cnf and
// OUTDIR/plugins (the plugin's folder, with its help page).
#pragma once

#include <filesystem>

#include "archive.h"
#include "rng.h"
#include "world.h"

namespace kav::gamegen {

// False when a file could not be written.
bool WriteGame(const std::filesystem::path& root, const World& world, const Archive& archive,
               Rng& rng);

}  // namespace kav::gamegen
