// The start-up load (card-name map, plugin settings, weight classes, brands, roster, titles,
// the three points tables and the overall table) on a generated world of 2,000 wrestlers, 400
// teams, 31 titles and about 5,000 records per points file, against reading the bytes of every
// file that load reads once. Prints the time of each step, the load's and the reading's; no
// ratio (reading the files is a small part of the load's work, so it is no floor for it).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "database/startup_steps.h"
#include "platform/file_system.h"
#include "startup/plugin_files.h"

namespace {

const char* const kFilesRead[] = {"cardwre.map",
                                  "KAVRNKLT\\conf.cnf",
                                  "card.cfg",
                                  "..\\data\\wclasses.dat",
                                  "brands.dat",
                                  "circdb.dat",
                                  "wwcl.dat",
                                  "..\\data\\wrestlrs.idx",
                                  "..\\data\\wrestlrs.dat",
                                  "card.ttl",
                                  "details.ttl",
                                  "..\\data\\teams.dat",
                                  "card.pts",
                                  "cardt.pts",
                                  "cards.pts",
                                  "kav.cnf",
                                  "..\\kav.cnf"};

std::size_t g_sink = 0;

bool g_steps = true;  // the time of each step, for finding where the load spends it

template <typename F>
double Seconds(F&& f);

std::vector<std::pair<const char*, double>> g_stepTimes;  // the fastest time of each step

template <typename F>
void Step(const char* name, F&& f) {
  if (!g_steps) return f();
  const double t = Seconds(f);
  for (auto& [n, best] : g_stepTimes)
    if (n == name) return void(best = std::min(best, t));
  g_stepTimes.emplace_back(name, t);
}

void Load(const std::filesystem::path& game) {
  kav::platform::FileSystem fs(game);
  kav::database::NameStore names;
  kav::database::Database db;
  kav::database::RunState run;
  run.pluginDataFolder = "KAVRNKLT";
  names.Start();
  kav::database::Context ctx{fs, names, db, run};
  Step("plugin files", [&] {
    kav::startup::ReadCardNameMap(fs, names, run);
    fs.CreateFolder(run.pluginDataFolder);
    run.contenderShowCount = kav::startup::ReadContenderShowCount(fs, run.pluginDataFolder);
    run.rosterScope = kav::startup::ReadRosterScope(fs);
  });
  Step("weight classes", [&] {
    kav::database::LoadWeightClasses(ctx);
    db.weightClasses[0] = {names.Make("All"), 0, 999};
  });
  Step("brands", [&] { kav::database::LoadBrands(ctx); });
  Step("roster", [&] { kav::database::LoadRoster(ctx); });
  Step("titles", [&] { kav::database::LoadTitles(ctx); });
  Step("singles", [&] { kav::database::LoadPointsTable(ctx, db.singles, "card.pts"); });
  Step("tag", [&] { kav::database::LoadPointsTable(ctx, db.tag, "cardt.pts"); });
  Step("six man", [&] { kav::database::LoadPointsTable(ctx, db.sixMan, "cards.pts"); });
  Step("overall", [&] { kav::database::BuildOverallTable(ctx); });
  g_sink += static_cast<std::size_t>(db.overall.entryCount + db.singles.entryCount +
                                     db.tag.entryCount + db.sixMan.entryCount);
  names.TearDown();
}

// Every file into a buffer of its own, as the load holds each file's bytes while it reads it.
void ReadFiles(const std::filesystem::path& game) {
  kav::platform::FileSystem fs(game);
  for (const char* file : kFilesRead) {
    std::string bytes;
    fs.ReadAll(file, bytes);
    g_sink += bytes.size();
  }
}

// The thread's processor time (the files are in the page cache, so reading them is processor
// work too): other programs on a busy machine disturb it far less than the wall clock.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename F>
double Seconds(F&& f) {
  const double start = ThreadSeconds();
  f();
  return ThreadSeconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path given;  // --game DIR: an already generated game folder
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--game" && i + 1 < argc) given = argv[++i];
  }
  const auto root = std::filesystem::temp_directory_path() /
                    ("kav-load-bench-" + std::to_string(static_cast<long>(::getpid())));
  const std::string command = std::string("\"") + KAV_TOOLS_DIR +
                              "/kav-gamegen\" --seed 11 --wrestlers 2000 --cards 2500 \"" +
                              root.string() + "\"";
  if (given.empty() && std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "load_bench: the game generator failed\n");
    return 1;
  }
  const auto game = given.empty() ? root / "game" : given / "game";
  Load(game);  // warm the page cache and create the files the load creates
  ReadFiles(game);
  if (g_steps) {
    for (int i = 0; i < 21; ++i) Load(game);
    for (const auto& [name, best] : g_stepTimes)
      std::printf("  %-16s %8.3f ms\n", name, best * 1e3);
    g_steps = false;
  }

  std::vector<double> load, read;
  for (int i = 0; i < 21; ++i) {
    load.push_back(Seconds([&] { Load(game); }));
    read.push_back(Seconds([&] { ReadFiles(game); }));
  }
  std::sort(load.begin(), load.end());
  std::sort(read.begin(), read.end());
  // The fastest of the runs: the least disturbed by everything else the machine does.
  const double l = load.front(), r = read.front();
  std::printf("load: %.3f ms, reading the files: %.3f ms (fastest of %zu runs each)\n", l * 1e3,
              r * 1e3, load.size());
  std::error_code ec;
  if (given.empty()) std::filesystem::remove_all(root, ec);
  return g_sink == 0 ? 1 : 0;
}
