// The history website: a static, self-contained set of pages (index, a page per title and per
// wrestler) with inline SVG charts, one stylesheet and a small script.
#pragma once

#include <filesystem>
#include <string>

#include "commands/game.h"
#include "commands/progress.h"

namespace kav::commands {

// Writes the site of the loaded and parsed game into outDir (created when missing); false,
// with the reason in error, when a file cannot be written.
bool WriteSite(Game& game, const std::filesystem::path& outDir, Progress& progress,
               std::string& error);

}  // namespace kav::commands
