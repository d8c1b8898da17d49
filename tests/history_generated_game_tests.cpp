#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "history/file_safe_name.h"
#include "history/history_files.h"
#include "history/parser.h"
#include "history/records.h"
#include "history/text_pieces.h"
#include "history/title_history.h"
#include "support/chronix_game.h"
#include "support/temp_dir.h"

namespace kav::history {
namespace {

using Snapshot = std::map<std::string, std::string>;  // history file name -> bytes

Snapshot HistoryFolder(platform::FileSystem& fs) {
  Snapshot files;
  for (const std::string& name : fs.List("tempwlr\\*.*")) {
    std::string bytes;
    fs.ReadAll("tempwlr\\" + name, bytes);
    files[name] = bytes;
  }
  return files;
}

std::string Log(platform::FileSystem& fs, const char* name) {
  std::string bytes;
  fs.ReadAll(name, bytes);
  return bytes;
}

bool IsHandover(std::string_view resultPart) {
  return resultPart.starts_with("The ") && Contains(resultPart, " was handed over to ");
}

std::string Key(const TitleMatchEntry& e) {
  return e.overview + "|" + std::to_string(e.card) + "|" + e.resultPart + "|" + e.afterPart + "|" +
         e.holder + "|" + std::to_string(e.flag);
}
std::string Key(const TitleHolderEntry& e) {
  return e.overview + "|" + std::to_string(e.card) + "|" + e.header + "|" + e.resultPart + "|" +
         e.afterPart + "|" + e.person + "|" + std::to_string(e.flag == 2 ? 0 : e.flag) + "|" +
         e.partners;
}
std::string Key(const HolderTitleEntry& e) {
  return e.overview + "|" + std::to_string(e.card) + "|" + e.resultPart + "|" + e.afterPart + "|" +
         e.title + "|" + std::to_string(e.flag == 2 ? 0 : e.flag);
}

// A title or holder log without its handover entries, and with the flag 2 that the further
// persons of a handed-over team keep read as the 0 they have without a handover.
template <typename Entry>
std::string WithoutHandovers(const std::string& bytes, std::size_t* handovers) {
  platform::TextReader in{std::string(bytes)};
  std::string out;
  Entry e;
  while (ReadEntry(in, e)) {
    if (IsHandover(e.resultPart)) {
      ++*handovers;
      continue;
    }
    out += Key(e) + "\n";
  }
  return out;
}

Snapshot Normalized(const Snapshot& files, std::size_t* handovers) {
  Snapshot out;
  for (const auto& [name, bytes] : files) {
    const std::string title =
        name.ends_with("_expanded.log") ? name.substr(0, name.size() - 13) : std::string();
    if (name.ends_with("_raw.log"))
      out[name] = WithoutHandovers<TitleMatchEntry>(bytes, handovers);
    else if (!title.empty() && files.count(title + "_raw.log"))
      out[name] = WithoutHandovers<TitleHolderEntry>(bytes, handovers);
    else if (!title.empty())
      out[name] = WithoutHandovers<HolderTitleEntry>(bytes, handovers);
    else
      out[name] = bytes;
  }
  return out;
}

TEST(GeneratedGame, ParsingTwiceInOneRunDiffersOnlyByTheCarriedOverHolders) {
  if (!std::filesystem::exists(KAV_TOOLS_DIR "/kav-gamegen"))
    GTEST_SKIP() << "kav-gamegen not built";
  kav::testing::TempDir dir;
  const auto game = kav::testing::GenerateGame(dir.Path() / "world", 7, 60, 400);
  ASSERT_FALSE(game.empty());
  kav::testing::ChronixGame g(game);
  ASSERT_GT(g.db.WrestlerCount(), 0);
  ASSERT_GT(g.db.TitleCount(), 0);

  ParseCardArchive(g.ctx);
  const Snapshot first = HistoryFolder(g.fs);
  const std::vector<std::string> lastHolders = g.state.lastHolderList;
  const std::string debug = Log(g.fs, "debug.log"), parselog = Log(g.fs, "parselog.txt"),
                    leftover = Log(g.fs, "parselog_leftover.txt"), titles = Log(g.fs, "titles.log");
  ParseCardArchive(g.ctx);
  const Snapshot second = HistoryFolder(g.fs);
  ParseCardArchive(g.ctx);
  const Snapshot third = HistoryFolder(g.fs);

  // The second parse starts from the holders the first one ended with, and so does the third:
  // the two are the same byte for byte.
  EXPECT_EQ(g.state.lastHolderList, lastHolders);
  EXPECT_TRUE(second == third);
  // The first parse and the second differ only where the carried-over holders decide on a
  // handover.
  std::size_t handoversFirst = 0, handoversSecond = 0;
  const Snapshot a = Normalized(first, &handoversFirst);
  const Snapshot b = Normalized(second, &handoversSecond);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) EXPECT_TRUE(b.count(name) && b.at(name) == bytes) << name;
  // The wrestler files carry no handover and are the same.
  for (const auto& [name, bytes] : first)
    if (name.ends_with(".dat")) {
      EXPECT_EQ(second.at(name), bytes) << name;
    }

  // The logs are appended to, never emptied: each parse adds the same lines.
  EXPECT_EQ(Log(g.fs, "debug.log"), debug + debug + debug);
  EXPECT_EQ(Log(g.fs, "parselog.txt"), parselog + parselog + parselog);
  EXPECT_EQ(Log(g.fs, "parselog_leftover.txt"), leftover + leftover + leftover);
  EXPECT_EQ(Log(g.fs, "titles.log"), titles + titles + titles);
  EXPECT_FALSE(debug.empty());

  // Every wrestler file names a wrestler the list can show, and the views read them.
  const std::vector<std::string> all = WrestlerList(g.ctx, kAllNames);
  ASSERT_FALSE(all.empty());
  std::size_t withOpponents = 0;
  for (const std::string& w : all) {
    ComputeOpponentRecords(g.ctx, w, kAllMatches);
    if (!g.state.opponents.records.empty()) ++withOpponents;
    TitlesHeld(g.ctx, w);
  }
  EXPECT_GT(withOpponents, all.size() / 2);
  std::size_t titlesWithHolders = 0;
  for (int t = 1; t <= g.db.TitleCount(); ++t)
    if (!HoldersTable(g.ctx, g.db.titles[t].displayName.View()).rows.empty()) ++titlesWithHolders;
  EXPECT_GT(titlesWithHolders, 0u);
}

// The titles a wrestler's "Titles Held:" lines name ("  TITLE (N reigns)").
std::vector<std::string> TitlesNamedHeld(const std::vector<std::string>& lines) {
  std::vector<std::string> titles;
  auto at = std::find(lines.begin(), lines.end(), "Titles Held:");
  for (auto line = at == lines.end() ? at : at + 1;
       line != lines.end() && line->starts_with("  ") && line->ends_with(")"); ++line)
    titles.push_back(line->substr(2, line->rfind(" (") - 2));
  return titles;
}

TEST(GeneratedGame, TitleHistoriesAreOfTheGamesWholeTitles) {
  if (!std::filesystem::exists(KAV_TOOLS_DIR "/kav-gamegen"))
    GTEST_SKIP() << "kav-gamegen not built";
  kav::testing::TempDir dir;
  const auto game = kav::testing::GenerateGame(dir.Path() / "world", 7, 60, 400);
  ASSERT_FALSE(game.empty());
  kav::testing::ChronixGame g(game);
  ParseCardArchive(g.ctx);

  // The game wraps the six-man notes, whose holders name three people, onto a second line.
  std::size_t wrapped = 0;
  const std::string debug = Log(g.fs, "debug.log");
  for (std::string_view line : SplitPieces(debug, "\r\n"))
    wrapped += line.starts_with('(') && !line.ends_with(')');
  ASSERT_GT(wrapped, 10u);

  // A Royal Rumble's result sentence, which tells who "won a Royal Rumble", stands in the after
  // part of its segment (there is no empty line): it names no title.
  ASSERT_TRUE(Contains(debug, " won a Royal Rumble in "));

  // No history file is of a fragment of a title's name, as a note's first line alone names, nor
  // of any other text: every title file is of one of the game's titles.
  std::vector<std::string> titles;
  for (int t = 1; t <= g.db.TitleCount(); ++t) titles.push_back(g.db.titles[t].displayName.Str());
  auto fragment = [&](std::string_view name) {
    return std::any_of(titles.begin(), titles.end(), [&](const std::string& title) {
      return title.size() > name.size() && title.starts_with(name);
    });
  };
  auto isTitle = [&](std::string_view name) {
    return std::find(titles.begin(), titles.end(), name) != titles.end();
  };
  std::size_t titleFiles = 0;
  for (const std::string& name : g.fs.List("tempwlr\\*_raw.log")) {
    EXPECT_FALSE(fragment(name.substr(0, name.size() - 8))) << name;
    EXPECT_TRUE(isTitle(name.substr(0, name.size() - 8))) << name;
    titleFiles += std::count(titles.begin(), titles.end(), name.substr(0, name.size() - 8));
  }
  EXPECT_EQ(titleFiles, titles.size());
  // The six-man title has its reigns, and its holders hold it by its whole name.
  int sixMan = 0;
  for (int t = 1; t <= g.db.TitleCount(); ++t)
    if (g.db.titles[t].matchType == 3) sixMan = t;
  ASSERT_GT(sixMan, 0);
  const std::string six = g.db.titles[sixMan].displayName.Str();
  const database::ListTable holders = HoldersTable(g.ctx, six);
  EXPECT_GE(holders.rows.size(), 2u);
  std::size_t holdingSix = 0;
  for (const std::string& w : WrestlerList(g.ctx, kAllNames)) {
    const std::vector<std::string> held = TitlesHeld(g.ctx, w);
    // The "From:" and "To:" lines read the wrapped notes whole.
    for (const std::string& line : held) EXPECT_FALSE(Contains(line, "||")) << w << ": " << line;
    for (const std::string& t : TitlesNamedHeld(held)) {
      EXPECT_FALSE(fragment(t)) << w << " holds " << t;
      EXPECT_TRUE(isTitle(t)) << w << " holds " << t;
      holdingSix += t == six;
    }
  }
  EXPECT_GE(holdingSix, 3u);
}

}  // namespace
}  // namespace kav::history
