// kav-gamegen: writes a complete, consistent sample game folder from a seed and a size.
//
//   kav-gamegen --seed N --wrestlers W --cards C OUTDIR
//
// OUTDIR/data is the game's shared data folder, OUTDIR/game the running game (the plugin's
// working folder, with the plugin data folders KAVRNKLT and KAVCHRNX), OUTDIR/kav.cnf the
// game's own settings and OUTDIR/plugins the plugin's folder with its help page readmewc.htm. The
// same arguments always give the same bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "archive.h"
#include "game_files.h"
#include "world.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kav-gamegen --seed N --wrestlers W --cards C OUTDIR\n");
  return 2;
}

bool ReadNumber(const char* text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
  long long seed = 1, wrestlers = 200, cards = 100;
  std::string outDir;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    long long* target = arg == "--seed"        ? &seed
                        : arg == "--wrestlers" ? &wrestlers
                        : arg == "--cards"     ? &cards
                                               : nullptr;
    if (target) {
      if (i + 1 >= argc || !ReadNumber(argv[++i], *target)) return Usage();
    } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
      outDir = argv[i];
    } else {
      return Usage();
    }
  }
  if (outDir.empty() || wrestlers < 2 || wrestlers > 100000 || cards < 0 || cards > 1000000)
    return Usage();

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "kav-gamegen: cannot create %s\n", outDir.c_str());
    return 1;
  }
  kav::gamegen::Rng rng(static_cast<std::uint64_t>(seed));
  const kav::gamegen::World world =
      kav::gamegen::BuildWorld(rng, static_cast<int>(wrestlers), static_cast<int>(cards));
  const kav::gamegen::Archive archive = kav::gamegen::BuildArchive(rng, world);
  if (!kav::gamegen::WriteGame(outDir, world, archive, rng)) {
    std::fprintf(stderr, "kav-gamegen: could not write every file in %s\n", outDir.c_str());
    return 1;
  }
  return 0;
}
