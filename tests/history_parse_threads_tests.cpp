// The parse on threads against the plain walk: the same history files and the same logs, byte
// for byte, on a generated game made awkward for the threads (card files missing or named in
// another letter case, a last file half full, two wrestlers sharing one history file), parsed
// twice in one run.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "database/roster.h"
#include "history/history_files.h"
#include "history/parser.h"
#include "support/chronix_game.h"
#include "support/temp_dir.h"

namespace kav::history {
namespace {

namespace fs = std::filesystem;

// The history folder's files by name, then the logs, after the parse.
using Output = std::map<std::string, std::string>;

Output OutputOf(platform::FileSystem& files) {
  files.FlushLogs();
  Output out;
  for (const std::string& name : files.List("tempwlr\\*.*"))
    files.ReadAll("tempwlr\\" + name, out["tempwlr\\" + name]);
  for (const char* log :
       {"debug.log", "parselog.txt", "parselog_leftover.txt", "titles.log", "titles2.log"})
    files.ReadAll(log, out[log]);
  return out;
}

// The generated game with the card files a walk must take care over.
fs::path AwkwardGame(const fs::path& where) {
  // 400 cards: 13 full card files and a fourteenth of 10 cards.
  const fs::path game = kav::testing::GenerateGame(where, 5, 60, 400);
  if (game.empty()) return game;
  fs::remove(game / "cardra.004");                       // cards without segments
  fs::rename(game / "cardra.007", game / "CARDRA.007");  // found only by its letter case
  // card.inf announcing more cards than the files hold.
  std::ofstream(game / "card.inf", std::ios::binary) << "431\r\n";
  return game;
}

// Two wrestlers whose names name one history file: the second renamed to the first's name in
// other letters case, and the cards' name for it mapped to the new name.
void ShareAHistoryFile(kav::testing::ChronixGame& g) {
  ASSERT_GE(g.db.WrestlerCount(), 3);
  const std::string first(g.db.wrestlers[1].name.View());
  const std::string second(g.db.wrestlers[2].name.View());
  std::string shared = first;
  for (char& c : shared) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_NE(shared, first);
  g.db.wrestlers[2].name = g.names.Make(shared);
  database::IndexWrestlerNames(g.db);
  g.run.cardNameMap.push_back({g.names.Make(second), g.names.Make(shared)});
}

TEST(ParseThreads, GiveThePlainWalksFilesAndLogs) {
  if (!fs::exists(KAV_TOOLS_DIR "/kav-gamegen")) GTEST_SKIP() << "kav-gamegen not built";
  kav::testing::TempDir dir;
  const fs::path plainGame = AwkwardGame(dir.Path() / "plain");
  const fs::path threadedGame = AwkwardGame(dir.Path() / "threaded");
  ASSERT_FALSE(plainGame.empty());
  ASSERT_FALSE(threadedGame.empty());
  kav::testing::ChronixGame plain(plainGame), threaded(threadedGame);
  ShareAHistoryFile(plain);
  ShareAHistoryFile(threaded);

  const ParseThreads oneByOne{0, 0};
  for (const ParseThreads threads : {ParseThreads{}, ParseThreads{1, 1}, ParseThreads{3, 0}}) {
    SCOPED_TRACE(std::to_string(threads.readers) + " readers, " + std::to_string(threads.writers) +
                 " writers");
    // Twice in one run: the second parse starts from the holders the first ended with.
    for (int parse = 1; parse <= 2; ++parse) {
      SCOPED_TRACE("parse " + std::to_string(parse));
      ParseCardArchive(plain.ctx, {}, oneByOne);
      ParseCardArchive(threaded.ctx, {}, threads);
      const Output expected = OutputOf(plain.fs), got = OutputOf(threaded.fs);
      ASSERT_EQ(got.size(), expected.size());
      for (const auto& [name, bytes] : expected) {
        const auto found = got.find(name);
        ASSERT_NE(found, got.end()) << name;
        EXPECT_TRUE(found->second == bytes) << name;
      }
      EXPECT_EQ(threaded.state.lastHolderList, plain.state.lastHolderList);
    }
  }
  // What the game holds was used: handovers, and one file for the two wrestlers.
  const Output out = OutputOf(threaded.fs);
  EXPECT_NE(out.at("titles2.log").find(" - 2\r\n"), std::string::npos);
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string sharedFile =
      lower("tempwlr\\" + WrestlerHistoryName(threaded.db.wrestlers[1].name.View()));
  std::size_t holdingBoth = 0;
  for (const auto& [name, bytes] : out)
    holdingBoth += lower(name) == sharedFile &&
                   bytes.find("[\\" + std::string(threaded.db.wrestlers[1].name.View()) + ":") !=
                       std::string::npos &&
                   bytes.find("[\\" + std::string(threaded.db.wrestlers[2].name.View()) + ":") !=
                       std::string::npos;
  EXPECT_EQ(holdingBoth, 1u);
}

}  // namespace
}  // namespace kav::history
