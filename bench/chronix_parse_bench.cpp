// The Chronix's parse and the opening of the busiest wrestler on generated games of 10,000 and
// 50,000 cards, each against a floor measured in the same run. The parse's floor creates the
// same history files with the same bytes and appends the same log bytes, with no parsing; the
// opening's floor reads the files that the opening reads. Prints per game
// "RATIO chronix-parse <ratio> <N>-cards", "RATIO open-wrestler <ratio> <N>-cards" (the first
// opening in a run against its floor), "MS open-wrestler <ms> <N>-cards" and the parse's peak
// memory (a child process parses once, alone); with --steps also what only creating the files empty
// takes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "history/file_safe_name.h"
#include "history/history_files.h"
#include "history/parser.h"
#include "history/records.h"
#include "history/title_history.h"
#include "support/chronix_game.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::size_t g_sink = 0;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// What the parse writes besides the history folder: the logs it appends to.
const char* const kLogs[] = {"debug.log",  "parselog.txt", "parselog_leftover.txt",
                             "titles.log", "titles2.log",  "mylog.log"};

// Each timed parse starts as the Chronix's first opening in a run does: the logs and the
// history folder empty (start-up empties the folder at every exit).
void StartFresh(const fs::path& game) {
  for (const char* log : kLogs) fs::remove(game / log);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(game / "tempwlr", ec)) fs::remove(e.path(), ec);
}

std::string ReadFile(const fs::path& p) {
  std::string bytes;
  if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    std::fclose(f);
  }
  return bytes;
}

// Every file the parse wrote, by its path, with its bytes.
using Written = std::vector<std::pair<fs::path, std::string>>;

Written WrittenFiles(const fs::path& game) {
  Written files;
  for (const auto& e : fs::directory_iterator(game / "tempwlr"))
    files.emplace_back(e.path(), ReadFile(e.path()));
  for (const char* log : kLogs)
    if (fs::exists(game / log)) files.emplace_back(game / log, ReadFile(game / log));
  return files;
}

// The parse's floor: each file the parse writes created (or, for a log, opened for appending)
// and its bytes written, with the system's own calls, as a plain program would.
double CreateTheFiles(const fs::path& game, const Written& files) {
  StartFresh(game);
  const auto start = Clock::now();
  for (const auto& [path, bytes] : files) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) continue;
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  return Seconds(start);
}

// With --steps: only creating the history files empty.
double CreateEmpty(const fs::path& game, const Written& files) {
  StartFresh(game);
  const auto start = Clock::now();
  for (const auto& file : files)
    if (file.first.parent_path().filename() == "tempwlr")
      ::close(::open(file.first.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644));
  return Seconds(start);
}

double TimedParse(kav::testing::ChronixGame& g, const fs::path& game) {
  StartFresh(game);
  const auto start = Clock::now();
  kav::history::ParseCardArchive(g.ctx);
  g.fs.FlushLogs();
  return Seconds(start);
}

// The peak memory of one parse in a process of its own that does nothing else (this program
// started again with --parse-once), in MB: the process's own high-water mark (VmHWM), which
// a spawned process does not inherit as it does the parent's ru_maxrss.
double ParsePeakMb(const fs::path& game) {
  const fs::path report = game.parent_path() / "peak.txt";
  std::string self = "/proc/self/exe", flag = "--parse-once", folder = game.string(),
              out = report.string();
  char* argv[] = {self.data(), flag.data(), folder.data(), out.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0) return 0;
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return 0;
  const std::string text = ReadFile(report);
  return text.empty() ? 0 : std::stod(text) / 1024.0;
}

// In the spawned process: one parse, then its high-water mark in kB into the report file.
int ParseOnce(const fs::path& game, const fs::path& report) {
  {
    kav::testing::ChronixGame g(game);
    TimedParse(g, game);
  }
  std::string status = ReadFile("/proc/self/status");
  const std::size_t at = status.find("VmHWM:");
  if (at == std::string::npos) return 1;
  std::ofstream(report) << std::stol(status.substr(at + 6));
  return 0;
}

// The wrestler with the largest history file.
std::string BusiestWrestler(const fs::path& game) {
  std::string busiest;
  std::uintmax_t largest = 0;
  for (const auto& e : fs::directory_iterator(game / "tempwlr")) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".dat") && name != ".dat" && e.file_size() > largest) {
      largest = e.file_size();
      busiest = kav::history::NameFromFileSafe(name.substr(0, name.size() - 4));
    }
  }
  return busiest;
}

// What choosing a wrestler in the history window computes: the records and the titles held.
std::vector<std::string> OpenWrestler(kav::testing::ChronixGame& g, const std::string& wrestler) {
  kav::history::ComputeOpponentRecords(g.ctx, wrestler, kav::history::kAllMatches);
  g_sink += kav::history::RecordsTable(g.state.opponents, true).rows.size();
  return kav::history::TitlesHeld(g.ctx, wrestler);
}

// The files the opening reads: the wrestler's history file, its holder log and the expanded
// log of each title it held (the "  <title> (<n> reigns)" lines after "Titles Held:").
std::vector<std::string> FilesTheOpeningReads(const std::string& wrestler,
                                              const std::vector<std::string>& titlesHeld) {
  std::vector<std::string> files = {kav::history::WrestlerHistoryFile(wrestler),
                                    kav::history::HolderExpandedLog(wrestler)};
  for (std::size_t i = 1; i < titlesHeld.size() && !titlesHeld[i].empty(); ++i) {
    const std::string& line = titlesHeld[i];
    const std::size_t open = line.rfind(" (");
    if (line.size() > 2 && open != std::string::npos)
      files.push_back(kav::history::TitleExpandedLog(line.substr(2, open - 2)));
  }
  return files;
}

void MeasureGame(const fs::path& game, int cards, bool steps) {
  const double peakMb = ParsePeakMb(game);
  kav::testing::ChronixGame g(game);
  std::vector<double> parses, floors, ratios;
  parses.push_back(TimedParse(g, game));
  const Written written = WrittenFiles(game);
  double writtenBytes = 0;
  std::size_t historyFiles = 0;
  for (const auto& [path, bytes] : written) {
    writtenBytes += static_cast<double>(bytes.size());
    historyFiles += path.parent_path().filename() == "tempwlr";
  }
  // The parse and the floor alternate, so that both see the same load on a shared machine;
  // the ratio is the median of the runs' ratios.
  const int runs = cards > 20000 ? 3 : 5;
  for (int run = 0; run < runs; ++run) {
    if (run > 0) parses.push_back(TimedParse(g, game));
    floors.push_back(CreateTheFiles(game, written));
    ratios.push_back(parses.back() / floors.back());
  }
  TimedParse(g, game);  // the history folder as the parse leaves it, for the opening

  const std::string wrestler = BusiestWrestler(game);
  const std::vector<std::string> files = FilesTheOpeningReads(wrestler, OpenWrestler(g, wrestler));
  g.fs.FlushLogs();
  // What the user waits for is the first opening of the wrestler in a run: each is timed in a
  // session of its own, with a second opening in the same session beside it.
  std::vector<double> firsts, agains, reads, openRatios;
  std::string bytes;
  for (int run = 0; run < 21; ++run) {
    kav::testing::ChronixGame session(game);
    auto start = Clock::now();
    g_sink += OpenWrestler(session, wrestler).size();
    firsts.push_back(Seconds(start));
    start = Clock::now();
    g_sink += OpenWrestler(session, wrestler).size();
    agains.push_back(Seconds(start));
    start = Clock::now();
    for (const std::string& file : files)
      if (session.fs.ReadAll(file, bytes)) g_sink += bytes.size();
    reads.push_back(Seconds(start));
    openRatios.push_back(firsts.back() / reads.back());
  }

  std::printf(
      "# chronix-parse, %d cards: parse %.3f s median (%.3f-%.3f), floor %.3f s median, "
      "%zu history files, %.1f MB written, peak memory %.1f MB\n",
      cards, Median(parses), *std::min_element(parses.begin(), parses.end()),
      *std::max_element(parses.begin(), parses.end()), Median(floors), historyFiles,
      writtenBytes / 1e6, peakMb);
  if (steps) {
    std::vector<double> created;
    for (int run = 0; run < 3; ++run) created.push_back(CreateEmpty(game, written));
    std::printf("# chronix-steps, %d cards: the history files only created, empty, %.3f s\n", cards,
                Median(created));
  }
  std::printf("RATIO chronix-parse %.2f %d-cards\n", Median(ratios), cards);
  std::printf(
      "# open-wrestler, %d cards: %s, %zu files; first opening %.2f ms median, again %.2f ms, "
      "reading them %.2f ms\n",
      cards, wrestler.c_str(), files.size(), Median(firsts) * 1e3, Median(agains) * 1e3,
      Median(reads) * 1e3);
  std::printf("RATIO open-wrestler %.2f %d-cards\n", Median(openRatios), cards);
  std::printf("MS open-wrestler %.2f %d-cards\n", Median(firsts) * 1e3, cards);
  std::printf("MB chronix-parse-peak %.1f %d-cards\n", peakMb, cards);
  std::fflush(stdout);
  StartFresh(game);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--parse-once") return ParseOnce(argv[2], argv[3]);
  const bool steps = argc > 1 && std::string(argv[1]) == "--steps";
  const fs::path root =
      fs::temp_directory_path() / ("kav-chronix-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (int cards : {10000, 50000}) {
    const fs::path game = kav::testing::GenerateGame(root / std::to_string(cards), 1, 300, cards);
    if (game.empty()) {
      std::fprintf(stderr, "chronix-parse: the game generator failed\n");
      return 1;
    }
    MeasureGame(game, cards, steps);
    fs::remove_all(root / std::to_string(cards));
  }
  fs::remove_all(root);
  return g_sink == 0 ? 1 : 0;
}
