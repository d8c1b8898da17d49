#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "history/history_files.h"
#include "history/parser.h"
#include "history/records.h"
#include "history/title_history_reigns.h"
#include "platform/text_reader.h"
#include "support/chronix_game.h"
#include "support/temp_dir.h"

namespace kav::history {
namespace {

using Lines = std::vector<std::string>;

Lines FoundReigns(std::string_view log, std::string_view wrestler) {
  Lines out;
  AppendReigns(log, wrestler, "T", out);
  return out;
}

Lines WalkedReigns(std::string_view log, std::string_view wrestler) {
  Lines out;
  platform::TextReader reader = platform::TextReader::ForFile(std::string(log));
  AppendReignsEntryByEntry(reader, wrestler, "T", out);
  return out;
}

std::string Entry(const std::string& overview, int card, const std::string& header,
                  const std::string& result, const std::string& after, const std::string& person,
                  int flag, const std::string& partners) {
  std::string e;
  for (const std::string& line : {overview, std::to_string(card), header, result, after, person,
                                  std::to_string(flag), partners})
    e.append(line).append("\r\n");
  return e;
}

// Logs of entries drawn from a few persons, teams, headers and parts, short and long, many of them
// damaged (cut short, a byte 26, a lone LF, LFs alone as line ends): whatever the log, finding the
// wrestler's entries gives what walking every entry gives.
TEST(TitleReigns, FindingTheEntriesGivesWhatWalkingThemAllGives) {
  const std::vector<std::string> persons = {"W", "P", "Q", "X", "W Jr", "A|B", "W|X"};
  const std::vector<std::string> partnerLists = {"", "", "|P|", "|W|", "|Q|P|", "|W Jr|", "|B|"};
  const std::vector<std::string> headers = {"Singles Match", "Tag Match", "For the vacant title",
                                            "W"};
  const std::vector<std::string> results = {"W beat X", "The T was handed over to P", "", "W",
                                            "|W|",      "X pinned W Jr||then more"};
  const std::vector<std::string> afters = {"(W won the T.)", "(P and W retained the T.)", "",
                                           "(X won the T.)", "W"};
  std::mt19937 random(25);
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  std::size_t withReigns = 0;
  for (int round = 0; round < 400; ++round) {
    std::string log;
    // Now and then a log long enough to be looked at in several windows.
    const int entries = std::uniform_int_distribution<int>(0, round % 25 == 0 ? 3000 : 40)(random);
    std::string after = pick(afters);
    for (int i = 0; i < entries; ++i) {
      // Entries of one match share their after part; a new match mostly brings another one.
      if (random() % 3 == 0) after = pick(afters);
      log += Entry("Show " + std::to_string(i), i + 1, pick(headers), pick(results), after,
                   pick(persons), static_cast<int>(random() % 3), pick(partnerLists));
    }
    switch (round % 6) {
      case 1:  // cut short, anywhere
        log.resize(log.empty() ? 0 : random() % log.size());
        break;
      case 2:  // the file ends at a byte 26
        if (!log.empty()) log[random() % log.size()] = 26;
        break;
      case 3:  // a lone LF inside some line, or an LF right after a CR
        if (!log.empty()) log.insert(log.begin() + static_cast<long>(random() % log.size()), '\n');
        break;
      case 4: {  // copied through a tool that made every line end an LF
        std::string lf;
        for (char c : log)
          if (c != '\r') lf.push_back(c);
        log = lf;
        break;
      }
      default:
        break;
    }
    for (const char* wrestler : {"W", "P", "X", "W Jr", "A|B", "B", ""}) {
      const Lines walked = WalkedReigns(log, wrestler);
      ASSERT_EQ(FoundReigns(log, wrestler), walked) << "round " << round << ", " << wrestler;
      withReigns += !walked.empty();
    }
  }
  EXPECT_GT(withReigns, 400u);
}

// A byte 26 ends the log for every name, also for one that holds a byte 26 itself.
TEST(TitleReigns, ALogEndsAtItsFirstByte26WhateverTheName) {
  const std::string log = Entry("S1", 1, "Singles Match", "R", "(X won the T.)", "X", 1, "") +
                          Entry("S2", 2, "Singles Match", "R", "", "\x1a", 1, "");
  for (const char* wrestler : {"\x1a", "X"})
    EXPECT_EQ(FoundReigns(log, wrestler), WalkedReigns(log, wrestler)) << wrestler;
}

// On a generated game: every wrestler's reigns of every title it held, found and walked.
TEST(TitleReigns, OnAGeneratedGameFindingTheEntriesGivesWhatWalkingThemAllGives) {
  if (!std::filesystem::exists(KAV_TOOLS_DIR "/kav-gamegen"))
    GTEST_SKIP() << "kav-gamegen not built";
  kav::testing::TempDir dir;
  const auto game = kav::testing::GenerateGame(dir.Path() / "world", 11, 60, 1500);
  ASSERT_FALSE(game.empty());
  kav::testing::ChronixGame g(game);
  // The second parse of a run starts from the holders the first ended with; with the first half
  // of the archive gone, a title first retained by another holder is handed over to it.
  ParseCardArchive(g.ctx);
  for (int file = 1; file <= 25; ++file) {
    char name[16];
    std::snprintf(name, sizeof name, "cardra.%03d", file);
    std::filesystem::remove(game / name);
  }
  ParseCardArchive(g.ctx);

  std::vector<std::string> logs;
  for (int t = 1; t <= g.db.TitleCount(); ++t) {
    std::string bytes;
    g.fs.ReadAll(TitleExpandedLog(g.db.titles[t].displayName.View()), bytes);
    logs.push_back(bytes);
  }
  std::size_t neverHeld = 0, severalTitles = 0, withPartners = 0, handedOver = 0, ended = 0;
  for (const std::string& w : WrestlerList(g.ctx, kAllNames)) {
    std::size_t titlesHeld = 0;
    for (const std::string& log : logs) {
      const Lines walked = WalkedReigns(log, w);
      ASSERT_EQ(FoundReigns(log, w), walked) << w;
      titlesHeld += !walked.empty();
      for (const std::string& line : walked) {
        withPartners += line.find(" reign (with ") != std::string::npos;
        handedOver += line == "          From: (handed over)";
        ended += line.starts_with("    Lost: ");
      }
    }
    neverHeld += titlesHeld == 0;
    severalTitles += titlesHeld > 1;
  }
  // The game has what the comparison is for.
  EXPECT_GT(neverHeld, 0u);
  EXPECT_GT(severalTitles, 0u);
  EXPECT_GT(withPartners, 0u);
  EXPECT_GT(handedOver, 0u);
  EXPECT_GT(ended, 0u);
}

}  // namespace
}  // namespace kav::history
