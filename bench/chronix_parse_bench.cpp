// The Chronix's parse of a generated 10,000-card archive against a floor measured in the same
// run: reading the archive's bytes once and writing the bytes the parse writes, in one file.
// Prints "RATIO chronix-parse <parse time / floor time>", the peak memory, and how long opening
// the busiest wrestler's records and titles held takes; with --steps also what writing the same
// files alone takes.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "history/file_safe_name.h"
#include "history/parser.h"
#include "history/records.h"
#include "history/title_history.h"
#include "support/chronix_game.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// What the parse writes: the history folder and the logs it appends to.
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

std::string WrittenBytes(const fs::path& game) {
  std::string all;
  for (const auto& e : fs::directory_iterator(game / "tempwlr")) all += ReadFile(e.path());
  for (const char* log : kLogs) all += ReadFile(game / log);
  return all;
}

bool IsArchiveFile(const std::string& name) {
  return name == "card.inf" || name == "card.ovv" || name.rfind("cardra.", 0) == 0;
}

// The floor: every archive byte read once, the parse's output written once into one file.
double Floor(const fs::path& game, const std::string& written) {
  const auto start = Clock::now();
  std::size_t read = 0;
  for (const auto& e : fs::directory_iterator(game))
    if (IsArchiveFile(e.path().filename().string())) read += ReadFile(e.path()).size();
  const fs::path out = game / "floor.out";
  if (std::FILE* f = std::fopen(out.c_str(), "wb")) {
    std::fwrite(written.data(), 1, written.size(), f);
    std::fclose(f);
  }
  const double t = Seconds(start);
  fs::remove(out);
  return read > 0 ? t : 0;
}

// With --steps: the parse's own files written anew, each created and written in one go, with
// no parsing at all: what the output alone costs in the layout the history needs (many files),
// beside the floor's one file.
double FilesAlone(const fs::path& game) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : fs::directory_iterator(game / "tempwlr"))
    files.emplace_back(e.path().filename().string(), ReadFile(e.path()));
  for (const char* log : kLogs)
    if (fs::exists(game / log)) files.emplace_back(log, ReadFile(game / log));
  const fs::path out = game / "files-alone";
  fs::remove_all(out);
  fs::create_directory(out);
  const auto start = Clock::now();
  for (const auto& [name, bytes] : files)
    if (std::FILE* f = std::fopen((out / name).c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  const double t = Seconds(start);
  fs::remove_all(out);
  return t;
}

// With --steps: only creating that many empty files, nothing written into them: what the file
// system charges for the number of files alone.
double CreateAlone(const fs::path& game) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(game / "tempwlr"))
    names.push_back(e.path().filename().string());
  const fs::path out = game / "create-alone";
  fs::remove_all(out);
  fs::create_directory(out);
  const auto start = Clock::now();
  for (const std::string& name : names)
    if (std::FILE* f = std::fopen((out / name).c_str(), "wb")) std::fclose(f);
  const double t = Seconds(start);
  fs::remove_all(out);
  return t;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bool steps = argc > 1 && std::string(argv[1]) == "--steps";
  const fs::path root =
      fs::temp_directory_path() / ("kav-chronix-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path game = kav::testing::GenerateGame(root, 1, 400, 10000);
  if (game.empty()) {
    std::fprintf(stderr, "chronix-parse: the game generator failed\n");
    return 1;
  }
  double openTime = 0;
  double peakMb = 0;
  // The parse and the floor alternate, so that both see the same load on a shared machine;
  // the ratio is the median of the runs' ratios.
  std::vector<double> parses, cpu, floors, ratios;
  {
    kav::testing::ChronixGame g(game);
    const auto timedParse = [&] {
      StartFresh(game);
      const auto start = Clock::now();
      const double cpuStart = CpuSeconds();
      kav::history::ParseCardArchive(g.ctx);
      g.fs.FlushLogs();
      parses.push_back(Seconds(start));
      cpu.push_back(CpuSeconds() - cpuStart);
    };
    timedParse();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // before the floor holds the written bytes in memory
    peakMb = usage.ru_maxrss / 1024.0;
    const std::string written = WrittenBytes(game);
    floors.push_back(Floor(game, written));
    ratios.push_back(floors.back() > 0 ? parses.back() / floors.back() : 0.0);

    // Opening the wrestler with the largest history file.
    std::string busiest;
    std::uintmax_t largest = 0;
    for (const auto& e : fs::directory_iterator(game / "tempwlr")) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(".dat") && name != ".dat" && e.file_size() > largest) {
        largest = e.file_size();
        busiest = kav::history::NameFromFileSafe(name.substr(0, name.size() - 4));
      }
    }
    const auto start = Clock::now();
    kav::history::ComputeOpponentRecords(g.ctx, busiest, kav::history::kAllMatches);
    kav::history::RecordsTable(g.state.opponents, true);
    kav::history::TitlesHeld(g.ctx, busiest);
    openTime = Seconds(start);

    for (int run = 1; run < 5; ++run) {
      timedParse();
      floors.push_back(Floor(game, written));
      ratios.push_back(floors.back() > 0 ? parses.back() / floors.back() : 0.0);
    }
  }
  const double parseTime = Median(parses), parseCpu = Median(cpu), floor = Median(floors);
  const double writtenMb = [&] {
    double bytes = 0;
    for (const auto& e : fs::directory_iterator(game / "tempwlr")) bytes += e.file_size();
    for (const char* log : kLogs)
      if (fs::exists(game / log)) bytes += fs::file_size(game / log);
    return bytes / 1e6;
  }();

  std::printf(
      "# chronix-parse: parse %.3f s median, %.3f s min (%.3f s of processor time), floor %.3f s "
      "median, %.3f s min, %.1f MB written, peak memory %.1f MB\n",
      parseTime, *std::min_element(parses.begin(), parses.end()), parseCpu, floor,
      *std::min_element(floors.begin(), floors.end()), writtenMb, peakMb);
  std::printf("# chronix-open: records and titles held of the busiest wrestler in %.1f ms\n",
              openTime * 1e3);
  if (steps) {
    std::vector<double> alone, created;
    for (int run = 0; run < 5; ++run) {
      alone.push_back(FilesAlone(game));
      created.push_back(CreateAlone(game));
    }
    std::printf(
        "# chronix-steps: the same files written alone (no parse) %.3f s median, %.3f s min\n",
        Median(alone), *std::min_element(alone.begin(), alone.end()));
    std::printf("# chronix-steps: the history files only created, empty, %.3f s median\n",
                Median(created));
  }
  std::printf("RATIO chronix-parse %.2f\n", Median(ratios));
  fs::remove_all(root);
  return 0;
}
