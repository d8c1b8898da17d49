// What the user waits for, in whole kavplugin processes (script backend) on generated games:
// the Ranklet window after start, its first title click with the card files out of the page
// cache, the Chronix window after start (the load and the parse), and the Chronix's exit (from
// its window's end to the process's end: the set save and the history folder handed to its
// cleaner, which holds none of the run's output, so the end is the run's own; each timed Chronix
// run starts once the earlier runs' files are deleted and written out). Prints
// "MS <name> <ms>" (medians of several runs); the names are ranklet-window, first-click-cold,
// chronix-window and chronix-exit on the 50,000-card game, and chronix-window-5000 on a game of
// 5,000 cards. The cold cache is made with posix_fadvise(POSIX_FADV_DONTNEED) on every file of the
// game folder after an fdatasync (dropping the whole page cache needs rights a shared machine
// does not give).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/chronix_game.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One process's output lines, each with the milliseconds since its start, and when it ended.
struct Timeline {
  std::vector<std::pair<double, std::string>> lines;
  double exitMs = 0;

  // When the first line holding `text` came; -1 when none did.
  double At(const std::string& text) const {
    for (const auto& [ms, line] : lines)
      if (line.find(text) != std::string::npos) return ms;
    return -1;
  }
};

Timeline RunPlugin(const fs::path& game, const std::string& script, const char* tool) {
  const fs::path scriptFile = game / "bench-script.txt";
  std::ofstream(scriptFile) << script;
  Timeline t;
  int out[2];
  if (::pipe(out) != 0) return t;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  const std::string exe = KAV_TOOLS_DIR "/kavplugin";
  const std::string scriptPath = scriptFile.string();
  std::vector<std::string> args = {exe, "--script", scriptPath, ".\\plugins", tool, "1"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path before = fs::current_path();
  fs::current_path(game);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  fs::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  const auto since = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  std::string pending;
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(out[0], chunk, sizeof chunk)) > 0) {
    const double ms = since();
    pending.append(chunk, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      t.lines.emplace_back(ms, pending.substr(0, end));
      pending.erase(0, end + 1);
    }
  }
  ::close(out[0]);
  int status = 0;
  if (spawned == 0) ::waitpid(pid, &status, 0);
  t.exitMs = since();
  return t;
}

// Every file of the game folder written out and dropped from the page cache.
void DropFromCache(const fs::path& game) {
  for (const auto& e : fs::recursive_directory_iterator(game)) {
    if (!e.is_regular_file()) continue;
    const int fd = ::open(e.path().c_str(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// Earlier runs' history files deleted and everything written out before the next timed run: a
// player opens the Chronix on a game at rest, not seconds after another 600 MB parse, whose
// writeback the next run's save would otherwise wait for.
void LetEarlierRunsSettle(const fs::path& game) {
  for (int wait = 0; wait < 300; ++wait) {
    bool cleaning = false;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(game, ec))
      if (e.path().filename().string().starts_with("tempwlr.kavdel.")) cleaning = true;
    if (!cleaning) break;
    ::usleep(100000);
  }
  ::sync();
}

void Print(const char* name, const std::vector<double>& ms) {
  std::printf("# %s: %.1f-%.1f ms over %zu runs\n", name, *std::min_element(ms.begin(), ms.end()),
              *std::max_element(ms.begin(), ms.end()), ms.size());
  std::printf("MS %s %.1f\n", name, Median(ms));
}

constexpr const char* kRanklet = "KAVRNKLT";
constexpr const char* kChronix = "KAVCHRNX";
constexpr const char* kRankletCaption = "\"caption\":\"KAV Ranklet";
constexpr const char* kChronixCaption = "\"event\":\"dialog\",\"caption\":\"KAV Chronix";

}  // namespace

int main() {
  const fs::path root =
      fs::temp_directory_path() / ("kav-latency-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path big = kav::testing::GenerateGame(root / "big", 1, 300, 50000);
  const fs::path small = kav::testing::GenerateGame(root / "small", 1, 300, 5000);
  if (big.empty() || small.empty()) {
    std::fprintf(stderr, "user-latency: the game generator failed\n");
    return 1;
  }
  constexpr int kRuns = 5;
  RunPlugin(big, "close\n", kRanklet);  // warm the cache, write the plugin's own files
  std::vector<double> ranklet, click, chronix, chronixSmall, exit;
  for (int run = 0; run < kRuns; ++run) {
    const Timeline r = RunPlugin(big, "close\n", kRanklet);
    ranklet.push_back(r.At(kRankletCaption));
  }
  for (int run = 0; run < kRuns; ++run) {
    DropFromCache(big);
    // The first title of the list chosen; the dump after it comes once the contenders are shown.
    const Timeline c = RunPlugin(big, "select 1023 0\ndump 1090\nclose\n", kRanklet);
    click.push_back(c.At("\"id\":1090") - c.At(kRankletCaption));
  }
  RunPlugin(small, "click 1108\n", kChronix);
  RunPlugin(big, "click 1108\n", kChronix);
  for (int run = 0; run < kRuns; ++run) {
    LetEarlierRunsSettle(big);
    const Timeline c = RunPlugin(big, "click 1108\n", kChronix);
    chronix.push_back(c.At(kChronixCaption));
    exit.push_back(c.exitMs - c.At("\"event\":\"closed\""));
    chronixSmall.push_back(RunPlugin(small, "click 1108\n", kChronix).At(kChronixCaption));
  }
  Print("ranklet-window", ranklet);
  Print("first-click-cold", click);
  Print("chronix-window", chronix);
  Print("chronix-exit", exit);
  Print("chronix-window-5000", chronixSmall);
  std::fflush(stdout);
  // The history files of the last runs may still be going (each run's cleaner deletes them after
  // the run has ended).
  std::error_code ec;
  for (int attempt = 0; attempt < 100 && (fs::remove_all(root, ec), ec); ++attempt)
    ::usleep(100000);
  return 0;
}
