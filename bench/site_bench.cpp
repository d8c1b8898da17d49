// The history website of a generated 10,000-card game, built as `kavplugin site` builds it:
// the private copy of the game, the load, the archive's parse and every page. Against a floor
// measured in the same run: copying the game's files and writing the site's bytes into one file.
// Prints the median time (the goal: under 2 seconds) and "RATIO site <site time / floor time>".
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "startup/commands.h"
#include "support/chronix_game.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::uintmax_t BytesBelow(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) bytes += e.file_size();
  return bytes;
}

}  // namespace

int main() {
  const fs::path root =
      fs::temp_directory_path() / ("kav-site-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path game = kav::testing::GenerateGame(root / "kav", 1, 400, 10000);
  if (game.empty()) {
    std::fprintf(stderr, "site: the game generator failed\n");
    return 1;
  }
  const fs::path site = root / "site";
  std::vector<double> sites, floors, ratios;
  std::uintmax_t siteBytes = 0;
  for (int run = 0; run < 5; ++run) {
    fs::remove_all(site);
    std::vector<std::string> args = {"site", "--game", game.string(), site.string()};
    const auto start = Clock::now();
    const auto outcome = kav::startup::RunCommand(args);
    sites.push_back(Seconds(start));
    if (!outcome.exitCode || *outcome.exitCode != 0) {
      std::fprintf(stderr, "site: the command failed\n");
      return 1;
    }
    siteBytes = BytesBelow(site);

    const auto floorStart = Clock::now();
    fs::copy(root / "kav", root / "copy", fs::copy_options::recursive);
    {
      std::ofstream out(root / "floor.html", std::ios::binary);
      const std::string block(1 << 20, 'x');
      for (std::uintmax_t left = siteBytes; left > 0;
           left -= std::min<std::uintmax_t>(left, block.size()))
        out.write(block.data(),
                  static_cast<std::streamsize>(std::min<std::uintmax_t>(left, block.size())));
    }
    floors.push_back(Seconds(floorStart));
    fs::remove_all(root / "copy");
    fs::remove(root / "floor.html");
    ratios.push_back(sites.back() / floors.back());
  }
  fs::remove_all(root);
  std::printf(
      "# site: 10,000 cards, 400 wrestlers, %.1f MB of pages in %.2f s median (goal: under "
      "2 s); floor %.3f s\n",
      static_cast<double>(siteBytes) / 1e6, Median(sites), Median(floors));
  std::printf("RATIO site %.2f\n", Median(ratios));
  return Median(sites) < 2.0 ? 0 : 1;
}
