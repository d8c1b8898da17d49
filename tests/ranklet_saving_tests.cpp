// Every edit made in the Ranklet's window stays in memory until the window has closed; the
// shutdown then writes the weight classes, the wrestler mappings, the title details, the brands
// and the contender count.
#include <gtest/gtest.h>

#include "ranklet/control_ids.h"
#include "ranklet/main_window.h"
#include "startup/startup.h"
#include "support/ranklet_world.h"
#include "support/script_lines.h"

namespace kav::testing {
namespace {

namespace id = ranklet::id;

std::string CircdbRecord(const std::string& name) {
  std::string record = name + "\r\n0\r\n1\r\n";
  for (int i = 0; i < 15; ++i) record += "\r\n";
  return record;
}

TEST(RankletSaving, EditsReachTheFilesOnlyAtShutdown) {
  RankletWorld w(
      // A class, a brand, a wrestler's class and brand, a title's mapping and the count.
      Script({
          Line("click", id::kAddClass),
          Line("settext", id::weight_class::kNameField, "\"Heavy\""),
          Line("settext", id::weight_class::kMinimumField, "\"151\""),
          Line("settext", id::weight_class::kMaximumField, "\"400\""),
          Line("click", id::weight_class::kOk),
          "input \"ECW\"\n",
          Line("click", id::kAddBrand),
          Line("click", id::kBrandMapping),
          Line("select", id::wrestler_mapping::kChoice, "0"),
          Line("select", id::wrestler_mapping::kWrestlerList, "1"),
          Line("click", id::wrestler_mapping::kOk),
          Line("click", id::kEditRules),
          Line("select", id::wrestler_mapping::kChoice, "0"),
          Line("select", id::wrestler_mapping::kWrestlerList, "0"),
          Line("click", id::wrestler_mapping::kOk),
          Line("dblclick", id::kTitleList, "\"World Title\""),
          Line("select", id::title_mapping::kWeightClassList, "1"),
          Line("select", id::title_mapping::kGenderList, "0"),
          Line("click", id::title_mapping::kOk),
          Line("settext", id::kContenderCount, "\"7\""),
          Line("blur", id::kContenderCount),
          "answer yes\n",
          Line("click", id::kExit),
      }));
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
