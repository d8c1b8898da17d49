// The parse of generated games pinned byte for byte: every history file and every log the parse
// appends to, reduced to one digest per game. The digests were taken from the parse before it
// was tuned for speed (and taken again when title lines came to need " won the " or
// " retained the ", every change of the bytes checked), so any change to the bytes it writes
// (file names, entry layouts, log lines, their order) shows here. When the generator itself
// changes, take new digests from a parse known to be right.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "history/parser.h"
#include "support/chronix_game.h"
#include "support/temp_dir.h"

namespace kav::history {
namespace {

struct Digest {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  void Add(std::string_view bytes) {
    for (unsigned char c : bytes) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
  }
  void AddFile(std::string_view name, std::string_view bytes) {
    Add(name);
    Add(std::string_view("\0", 1));
    Add(std::to_string(bytes.size()));
    Add(std::string_view("\0", 1));
    Add(bytes);
  }
};

std::string Hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The history folder's files in name order, then the logs.
std::string DigestOfParse(platform::FileSystem& fs) {
  fs.FlushLogs();
  std::map<std::string, std::string> files;
  for (const std::string& name : fs.List("tempwlr\\*.*"))
    fs.ReadAll("tempwlr\\" + name, files[name]);
  Digest d;
  d.Add(std::to_string(files.size()));
  for (const auto& [name, bytes] : files) d.AddFile(name, bytes);
  for (const char* log :
       {"debug.log", "parselog.txt", "parselog_leftover.txt", "titles.log", "titles2.log"}) {
    std::string bytes;
    fs.ReadAll(log, bytes);
    d.AddFile(log, bytes);
  }
  return Hex(d.hash);
}

struct Case {
  int seed, wrestlers, cards;
  const char* first;   // after the run's first parse
  const char* second;  // after a second parse in the same run (carried-over holders)
};

TEST(ParseDigest, GeneratedGamesGiveTheSameBytesAsBefore) {
  if (!std::filesystem::exists(KAV_TOOLS_DIR "/kav-gamegen"))
    GTEST_SKIP() << "kav-gamegen not built";
  const Case cases[] = {
      {7, 60, 400, "e102de4b34ee7854", "58394ae3afa4543b"},
      {3, 150, 1500, "bd32730e3618f494", "30e26b54065c8291"},
      {11, 25, 300, "10b39f21bc2e0116", "c545e1d7432fc188"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    kav::testing::TempDir dir;
    const auto game =
        kav::testing::GenerateGame(dir.Path() / "world", c.seed, c.wrestlers, c.cards);
    ASSERT_FALSE(game.empty());
    kav::testing::ChronixGame g(game);
    ParseCardArchive(g.ctx);
    EXPECT_EQ(DigestOfParse(g.fs), c.first);
    ParseCardArchive(g.ctx);
    EXPECT_EQ(DigestOfParse(g.fs), c.second);
  }
}

}  // namespace
}  // namespace kav::history
