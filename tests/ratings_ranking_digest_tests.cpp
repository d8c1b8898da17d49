// The whole output of the contender ranking on a generated game, pinned as one digest: every log
// it writes (the per-entry logs after each title, the shared logs at the end), the contender
// lists, the totals, the contender order and every title's match list. The scoring walks the
// whole archive on every title selection and is tuned for speed; this keeps the tuning honest
// about every byte it produces, not just the checks the other tests make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ratings/contenders.h"
#include "support/chronix_game.h"
#include "support/ratings_game.h"
#include "support/temp_dir.h"

namespace kav::ratings {
namespace {

// FNV-1a over everything fed to it, each piece ended by a byte that no text holds.
class Digest {
 public:
  void Add(std::string_view bytes) {
    for (const unsigned char c : bytes) Mix(c);
    Mix(0xFF);
  }
  void Add(std::int64_t number) { Add(std::to_string(number)); }
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  void Mix(unsigned char c) {
    hash_ ^= c;
    hash_ *= 0x100000001b3ull;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

TEST(RatingsRankingDigest, EveryLogListAndMatchOfAGeneratedGameStaysTheSame) {
  kav::testing::TempDir dir;
  const auto folder = kav::testing::GenerateGame(dir.Path(), 11, 160, 400);
  ASSERT_FALSE(folder.empty()) << "the game generator failed";
  kav::testing::RatingsGame game(folder);
  ASSERT_GE(game.db.TitleCount(), 4);

  Digest digest;
  std::string bytes;
  std::size_t matches = 0, logBytes = 0;
  for (int t = 1; t <= game.db.TitleCount(); ++t) {
    const auto list = BuildContenders(game.fs, game.db, 10, t, game.state);
    ASSERT_TRUE(list.has_value()) << "title " << t;
    digest.Add(t);
    for (const std::string& line : *list) digest.Add(line);
    for (const std::int32_t entry : game.state.contenderOrder) digest.Add(entry);
    database::Title& title = game.db.titles[t];
    for (int j = 0; j <= title.contenders.count; ++j) {
      digest.Add(title.contenders.entries[j].total);
      for (int k = 0; k <= title.contenders.count; ++k) digest.Add(title.contenders.Cell(k, j));
      const bool read = game.fs.ReadAll("log" + std::to_string(j) + ".log", bytes);
      digest.Add(read ? bytes : std::string("(none)"));
      logBytes += bytes.size();
    }
    for (const database::TitleMatch& m : title.matches) {
      digest.Add(m.fileName);
      digest.Add(static_cast<std::int64_t>(m.position));
    }
    matches += title.matches.size();
  }
  std::string shared;
  for (const char* log : {"log.txt", "log2.txt"}) {
    bytes.clear();
    game.fs.ReadAll(log, bytes);
    digest.Add(bytes);
    logBytes += bytes.size();
    shared += bytes;
  }
  // The game must exercise the ranking, or the digest would pin next to nothing.
  EXPECT_GT(matches, 100u);
  EXPECT_GT(logBytes, 100000u);
  for (const char* finding : {"flags:  ", "Found after: '", "Found before: ", "Not recognized: "})
    EXPECT_NE(shared.find(finding), std::string::npos) << finding;
  EXPECT_EQ(digest.Hex(), "6a063ea447dd49aa") << matches << " matches, " << logBytes << " bytes";
}

}  // namespace
}  // namespace kav::ratings
