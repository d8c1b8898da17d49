// Every edit made in the Ranklet's window stays in memory until the window has closed; the
// shutdown then writes the weight classes, the wrestler mappings, the title details, the brands
// and the contender count.
#include <gtest/gtest.h>

#include "ranklet/main_window.h"
#include "startup/startup.h"
#include "support/ranklet_world.h"

namespace kav::testing {
namespace {

std::string CircdbRecord(const std::string& name) {
  std::string record = name + "\r\n0\r\n1\r\n";
  for (int i = 0; i < 15; ++i) record += "\r\n";
  return record;
}

TEST(RankletSaving, EditsReachTheFilesOnlyAtShutdown) {
  RankletWorld w(
      // A class, a brand, a wrestler's class and brand, a title's mapping and the count.
      "click 1016\n"
      "settext 1030 \"Heavy\"\n"
      "settext 1032 \"151\"\n"
      "settext 1035 \"400\"\n"
      "click 1038\n"
      "input \"ECW\"\n"
      "click 1080\n"
      "click 1083\n"
      "select 1073 0\n"
      "select 1069 1\n"
      "click 1067\n"
      "click 1074\n"
      "select 1073 0\n"
      "select 1069 0\n"
      "click 1067\n"
      "dblclick 1023 \"World Title\"\n"
      "select 1051 1\n"
      "select 1054 0\n"
      "click 1038\n"
      "settext 1090 \"7\"\n"
      "blur 1090\n"
      "answer yes\n"
      "click 1028\n");
  // The game's folder is "game" with the shared "data" folder beside it.
  const std::string wclasses = "1\r\n3\r\nLight\r\n0\r\n150\r\n";
  const std::string brands = "Raw\r\nSmack\r\n";
  w.dir.Write("data/wclasses.dat", wclasses);
  w.dir.Write("game/brands.dat", brands);
  w.dir.Write("game/card.ttl",
              "2\r\nAce Adams\r\nWorld Title\r\n1\r\nvacant\r\nTag Titles\r\n2\r\n");
  w.dir.Write("game/circdb.dat", "2\r\n" + CircdbRecord("Ace Adams") + CircdbRecord("Bob Brown"));
  platform::FileSystem gameFs(w.dir.Path() / "game");
  Session s(gameFs, w.ui);
  s.names.Start();
  s.run = w.s.run;
  startup::LoadDatabase(s);
  ASSERT_EQ(s.db.WrestlerCount(), 2);
  ASSERT_EQ(s.db.TitleCount(), 2);

  ranklet::RunRankletWindow(s);
  ASSERT_EQ(w.Events("closed").back()["caption"].AsString(), "KAV Ranklet 1.98") << w.out.str();
  // The window has closed: nothing is written yet.
  EXPECT_EQ(w.dir.Read("data/wclasses.dat"), wclasses);
  EXPECT_EQ(w.dir.Read("game/brands.dat"), brands);
  EXPECT_FALSE(w.dir.Exists("game/wwcl.dat"));
  EXPECT_FALSE(w.dir.Exists("game/details.ttl"));
  EXPECT_FALSE(w.dir.Exists("game/KAVRNKLT/conf.cnf"));

  startup::Shutdown(s);
  EXPECT_EQ(w.dir.Read("data/wclasses.dat"),
            "2\r\n3\r\nLight\r\n0\r\n150\r\nHeavy\r\n151\r\n400\r\n");
  EXPECT_EQ(w.dir.Read("game/brands.dat"), "Raw\r\nSmack\r\nECW\r\n");
  EXPECT_EQ(w.dir.Read("game/wwcl.dat"), "Ace Adams\r\nLight|All\r\nBob Brown\r\nAll|Raw\r\n");
  EXPECT_EQ(w.dir.Read("game/details.ttl"),
            "World Title\r\nLight\r\nmale|2046|All\r\nTag Titles\r\nAll\r\nall|0|All\r\n");
  EXPECT_EQ(w.dir.Read("game/KAVRNKLT/conf.cnf"), "7\r\n");
}

}  // namespace
}  // namespace kav::testing
