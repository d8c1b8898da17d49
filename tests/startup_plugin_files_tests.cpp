#include <gtest/gtest.h>

#include "startup/plugin_files.h"
#include "support/temp_dir.h"

namespace kav::startup {
namespace {

using kav::testing::TempDir;

TEST(CardNameMap, EveryLineWithAnEqualsSignAddsOnePair) {
  TempDir dir;
  dir.Write("cardwre.map", "A=B=C\r\nNo pairs here\r\nD=\r\n E = F \r\n=G\r\n");
  platform::FileSystem fs(dir.Path());
  database::NameStore names;
  database::RunState run;
  ReadCardNameMap(fs, names, run);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& p : run.cardNameMap) pairs.emplace_back(p.cardName.Str(), p.rosterName.Str());
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{
                       {"A", "B"}, {"D", ""}, {" E ", " F "}, {"", "G"}}));
}

TEST(CardNameMap, AMissingFileGivesAnEmptyMap) {
  TempDir dir;
  platform::FileSystem fs(dir.Path());
  database::NameStore names;
  database::RunState run;
  ReadCardNameMap(fs, names, run);
  EXPECT_TRUE(run.cardNameMap.empty());
}

TEST(PluginSettings, ContenderCountAndRosterScope) {
  TempDir dir;
  platform::FileSystem fs(dir.Path());
  EXPECT_EQ(ReadContenderShowCount(fs, "KAVRNKLT"), 5);  // missing
  EXPECT_EQ(ReadRosterScope(fs), 0);                     // missing
  dir.Write("KAVRNKLT/conf.cnf", "0\r\n");
  EXPECT_EQ(ReadContenderShowCount(fs, "KAVRNKLT"), 5);
  WriteContenderShowCount(fs, "KAVRNKLT", 12);
  EXPECT_EQ(dir.Read("KAVRNKLT/conf.cnf"), "12\r\n");
  EXPECT_EQ(ReadContenderShowCount(fs, "KAVRNKLT"), 12);
  dir.Write("card.cfg", "1\r\n0\r\n");
  EXPECT_EQ(ReadRosterScope(fs), 1);
}

TEST(HistoryFolder, ClearingDeletesFilesAndKeepsFolders) {
  TempDir dir;
  dir.Write("tempwlr/a.dat", "x");
  dir.Write("tempwlr/b", "x");
  dir.Write("tempwlr/sub/c.dat", "x");
  platform::FileSystem fs(dir.Path());
  ClearHistoryFolder(fs);
  EXPECT_FALSE(dir.Exists("tempwlr/a.dat"));
  EXPECT_FALSE(dir.Exists("tempwlr/b"));
  EXPECT_TRUE(dir.Exists("tempwlr/sub/c.dat"));
}

}  // namespace
}  // namespace kav::startup
