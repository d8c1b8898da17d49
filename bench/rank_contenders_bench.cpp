// RankContenders for a singles title with 10 contenders on generated games of 10,000 and 50,000
// cards, against reading every byte of the card archive once and writing the bytes of the logs
// that one ranking writes once. Prints "RATIO rank-contenders <ranking time / floor time>
// <N>-cards" for each, then the time
// of one whole title selection (BuildContenders with its ranking) on a 2,000-card game.
//
//   rank_contenders_bench [--game DIR] [--steps]
//     DIR: a game folder kav-gamegen already wrote
//     --steps: also the time of the ranking's first steps on their own, each with those before it
//              (reading the card files, searching them, walking their segments, choosing the
//              segments to read), in floors
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "database/card_archive.h"
#include "platform/file_system.h"
#include "ratings/contenders.h"
#include "ratings/outline_walk.h"
#include "ratings/rank_contenders.h"
#include "ratings/segment_choice.h"
#include "support/ratings_game.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::size_t g_sink = 0;

template <typename F>
double Seconds(F&& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool Generate(const fs::path& out, int cards) {
  const std::string command = std::string("\"") + KAV_TOOLS_DIR +
                              "/kav-gamegen\" --seed 5 --wrestlers 400 --cards " +
                              std::to_string(cards) + " \"" + out.string() + "\" >/dev/null";
  return std::system(command.c_str()) == 0;
}

// The log files one ranking writes (the per-entry logs), and how many bytes it appended to the
// two shared logs.
std::vector<std::string> PerEntryLogs(kav::platform::FileSystem& files) {
  std::vector<std::string> logs;
  for (const char* pattern : {"log?.log", "log??.log", "log100.log"})
    for (const std::string& name : files.List(pattern)) logs.push_back(name);
  return logs;
}

// The ranking's first steps, each with the steps before it, as the ranking makes them: reading
// the card files; searching each for what the choice looks for, making its line-end index on the
// way; walking the segments, passing over those that end before the next occurrence; telling what
// each segment the walk stops at holds. What is left of the ranking after them is reading the
// chosen segments, their sentences, the scoring and the logs.
std::size_t RankingSteps(kav::platform::FileSystem& files, kav::database::Database& db, int title,
                         int steps) {
  using namespace kav::ratings;
  using namespace kav::database;
  const ContenderSearch search = ContenderSearchOf(files, db, title);
  SegmentChoice choice(search.noteKey, search.entries);
  const std::vector<std::string> folderFiles = files.List("*.*");
  OutlineWalk archive(files, folderFiles);
  std::size_t sink = 0;
  if (steps <= 2) {
    std::string bytes;
    for (int c = 1; c <= archive.CardCount(); c += kCardsPerFile) {
      if (!files.ReadAll(CardFileName(c), bytes)) continue;
      kav::platform::TextReader file(std::move(bytes));
      if (steps == 2) {
        choice.SearchFile(file.Bytes());
        sink += choice.NextOccurrence(0);
      }
      sink += file.Bytes().size();
      bytes = file.TakeBytes();
    }
    return sink;
  }
  const OutlineWalk::JoinTest joinMayName{
      [&](std::string_view line, std::string_view next) { return choice.JoinMayName(line, next); },
      choice.JoinPairs()};
  std::size_t walked = 0;
  while (archive.NextCard()) {
    if ((archive.CardNumber() - 1) % kCardsPerFile == 0) {
      choice.SearchFile(archive.FileBytes());
      walked = 0;
    }
    while (const SegmentOutline* outline =
               archive.NextOutlineReaching(choice.NextOccurrence(walked), &joinMayName)) {
      walked = outline->keptEnd;
      ++sink;
      if (steps == 4 && choice.MayHoldAnything(*outline)) {
        const SegmentChoice::Holds holds = choice.WhatItHolds(*outline);
        sink += holds.notes + holds.names;
      }
    }
  }
  return sink;
}

// The ranking and its floor on one game; false when the game has no singles title.
bool MeasureRanking(const fs::path& big, bool steps) {
  kav::testing::RatingsGame game(big);
  const int title = game.FirstHeldTitle(1);
  if (title == 0) {
    std::fprintf(stderr, "rank_contenders_bench: the game has no singles title\n");
    return false;
  }
  // Ten contenders chosen the way the Ranklet chooses them.
  kav::ratings::BuildContenders(game.fs, game.db, 10, title, game.state);
  game.fs.FlushLogs();
  const int contenders = game.db.titles[title].contenders.count;

  // What one ranking writes: the per-entry logs and the growth of log.txt and log2.txt.
  std::string bytes;
  auto sharedLogBytes = [&] {
    std::size_t n = 0;
    for (const char* log : {"log.txt", "log2.txt"})
      if (game.fs.ReadAll(log, bytes)) n += bytes.size();
    return n;
  };
  const std::size_t sharedBefore = sharedLogBytes();
  kav::ratings::RankContenders(game.fs, game.db, title, game.state);
  game.fs.FlushLogs();
  const std::size_t sharedWritten = sharedLogBytes() - sharedBefore;
  std::vector<std::pair<std::string, std::string>> logs;
  for (const std::string& name : PerEntryLogs(game.fs)) {
    game.fs.ReadAll(name, bytes);
    logs.emplace_back("floor-" + name, bytes);
  }
  logs.emplace_back("floor-shared.txt", std::string(sharedWritten, 'x'));
  std::size_t logBytes = 0;
  for (const auto& log : logs) logBytes += log.second.size();

  const int cards = kav::database::CardArchiveReader(game.fs).CardCount();
  std::vector<std::string> archiveFiles = {"card.inf"};
  for (int c = 1; c <= cards; c += kav::database::kCardsPerFile)
    archiveFiles.push_back(kav::database::CardFileName(c));

  // The floor reads the card files into a buffer of its own, as the walk does: one that has
  // held the large shared logs read above would be filled at another speed (FileSystem::ReadAll).
  std::string archiveBytes;
  // The floor: the archive's bytes read once and the logs' bytes written once into new files.
  auto readAndWrite = [&] {
    for (const std::string& file : archiveFiles) {
      game.fs.ReadAll(file, archiveBytes);
      g_sink += archiveBytes.size();
    }
    for (const auto& [name, text] : logs) {
      kav::platform::TextWriter w = game.fs.Create(name);
      w.Write(text);
      w.Close();
    }
  };
  std::vector<double> rank, floor;
  for (int i = 0; i < 15; ++i) {
    for (const auto& log : logs) game.fs.Delete(log.first);  // the floor writes new files
    rank.push_back(Seconds([&] {
      const auto lines = kav::ratings::RankContenders(game.fs, game.db, title, game.state);
      game.fs.FlushLogs();
      g_sink += lines.size();
    }));
    floor.push_back(Seconds(readAndWrite));
  }
  const double r = Median(rank), f = Median(floor);
  std::printf(
      "rank contenders: %d cards, %d contenders, %zu title matches, %zu log bytes: %.3f ms; "
      "reading the archive and writing the logs: %.3f ms (median of %zu)\n",
      cards, contenders, game.db.titles[title].matches.size(), logBytes, r * 1e3, f * 1e3,
      rank.size());
  std::printf("RATIO rank-contenders %.2f %d-cards\n", r / f, cards);

  if (steps) {
    // Each step with those before it, alternating with the floor as above.
    static constexpr const char* kSteps[] = {
        "reading the card files", "and searching them, with their line ends",
        "and walking their segments", "and telling what the segments stopped at hold"};
    std::vector<std::vector<double>> stepTimes(std::size(kSteps));
    std::vector<double> stepFloor;
    for (int i = 0; i < 15; ++i) {
      for (std::size_t k = 0; k < std::size(kSteps); ++k) {
        stepTimes[k].push_back(Seconds(
            [&] { g_sink += RankingSteps(game.fs, game.db, title, static_cast<int>(k) + 1); }));
      }
      for (const auto& log : logs) game.fs.Delete(log.first);
      stepFloor.push_back(Seconds(readAndWrite));
    }
    const double sf = Median(stepFloor);
    std::printf("steps (median of %zu; floor %.3f ms):\n", stepFloor.size(), sf * 1e3);
    for (std::size_t k = 0; k < std::size(kSteps); ++k) {
      const double t = Median(stepTimes[k]);
      std::printf("  %-48s %7.3f ms  %.2f floors\n", kSteps[k], t * 1e3, t / sf);
    }
    std::printf("  %-48s %7.3f ms  %.2f floors\n", "the whole ranking", r * 1e3, r / f);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path given;
  bool steps = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--game" && i + 1 < argc) given = argv[++i];
    if (std::string(argv[i]) == "--steps") steps = true;
  }
  const fs::path root =
      fs::temp_directory_path() / ("kav-rank-bench-" + std::to_string(static_cast<long>(getpid())));
  if (given.empty() && (!Generate(root / "big", 10000) || !Generate(root / "bigger", 50000) ||
                        !Generate(root / "small", 2000))) {
    std::fprintf(stderr, "rank_contenders_bench: the game generator failed\n");
    return 1;
  }
  const std::vector<fs::path> bigGames =
      given.empty() ? std::vector<fs::path>{root / "big" / "game", root / "bigger" / "game"}
                    : std::vector<fs::path>{given / "game"};

  for (const fs::path& big : bigGames)
    if (!MeasureRanking(big, steps)) return 1;

  if (given.empty()) {
    kav::testing::RatingsGame game(root / "small" / "game");
    const int title = game.FirstHeldTitle(1);
    kav::ratings::BuildContenders(game.fs, game.db, 5, title, game.state);  // warm the cache
    game.fs.FlushLogs();
    std::vector<double> select;
    for (int i = 0; i < 15; ++i) {
      select.push_back(Seconds([&] {
        const auto lines = kav::ratings::BuildContenders(game.fs, game.db, 5, title, game.state);
        game.fs.FlushLogs();
        g_sink += lines ? lines->size() : 0;
      }));
    }
    std::printf("title selection on a 2,000-card archive: %.3f ms (median of %zu)\n",
                Median(select) * 1e3, select.size());
  }

  std::error_code ec;
  if (given.empty()) fs::remove_all(root, ec);
  return g_sink == 0 ? 1 : 0;
}
