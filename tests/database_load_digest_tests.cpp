// The start-up load of generated games, pinned field by field: a digest of every table, every
// order and the files the shutdown writes. A change of the loaders that alters any loaded value
// (a name, a number's last bit, the place of two equal keys in an order) changes the digest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "database/startup_steps.h"
#include "platform/file_system.h"
#include "startup/plugin_files.h"
#include "support/temp_game.h"

namespace kav::database {
namespace {

using testing::TempGame;

// FNV-1a over everything added, with every text ended by a zero byte so that field borders count.
class Digest {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 0x100000001B3ull;
  }
  void Text(std::string_view s) {
    Bytes(s.data(), s.size());
    Bytes("", 1);
  }
  void Name(NameText n) {
    Bytes(n.IsNull() ? "N" : "T", 1);
    Text(n.View());
  }
  template <typename T>
  void Number(T v) {
    Bytes(&v, sizeof v);
  }
  template <typename T>
  void Numbers(const std::vector<T>& v) {
    Number(v.size());
    for (const T& x : v) Number(x);
  }
  std::string Hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h_));
    return out;
  }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

void AddTable(Digest& d, const PointsTable& t) {
  d.Number(t.entryCount);
  d.Number(t.entries.size());
  for (const PointsEntry& e : t.entries) {
    d.Name(e.name);
    for (std::int32_t v : {e.matches, e.wins, e.losses, e.draws, e.streak, e.memberCount,
                           e.weightClassIndex, e.maxWeight, e.gender, e.brandIndex})
      d.Number(v);
    d.Number(e.scoreTotal);
    d.Number(e.rating);
    d.Numbers(std::vector<std::int32_t>(e.members.begin(), e.members.end()));
    d.Number(e.winsKey);
    d.Number(e.drawsKey);
  }
  for (const auto* order :
       {&t.rankingOrder, &t.nameOrder, &t.winsOrder, &t.lossesOrder, &t.drawsOrder, &t.streakOrder})
    d.Numbers(*order);
}

// Start-up steps 8 to 16 and the database's shutdown saves, as the plugin runs them; the digests
// of the loaded tables and of the saved files.
struct LoadDigests {
  std::string tables, files;
};

LoadDigests LoadAndSave(const TempGame& game) {
  platform::FileSystem fs(game.Game());
  NameStore names;
  names.Start();
  Database db;
  RunState run;
  run.pluginDataFolder = "KAVRNKLT";
  Context ctx{fs, names, db, run};
  startup::ReadCardNameMap(fs, names, run);
  fs.CreateFolder(run.pluginDataFolder);
  run.contenderShowCount = startup::ReadContenderShowCount(fs, run.pluginDataFolder);
  run.rosterScope = startup::ReadRosterScope(fs);
  LoadWeightClasses(ctx);
  db.weightClasses[0] = {names.Make("All"), 0, 999};
  LoadBrands(ctx);
  LoadRoster(ctx);
  LoadTitles(ctx);
  LoadPointsTable(ctx, db.singles, "card.pts");
  LoadPointsTable(ctx, db.tag, "cardt.pts");
  LoadPointsTable(ctx, db.sixMan, "cards.pts");
  BuildOverallTable(ctx);

  Digest d;
  d.Number(run.contenderShowCount);
  d.Number(run.rosterScope);
  d.Number(run.cardNameMap.size());
  for (const CardNamePair& p : run.cardNameMap) d.Name(p.cardName), d.Name(p.rosterName);
  d.Number(db.wrestlers.size());
  for (const Wrestler& w : db.wrestlers) {
    d.Name(w.name);
    d.Name(w.shortName);
    for (std::int32_t v : {w.statusCode, w.rosterClass, w.weight, w.gender, w.styleBits,
                           w.weightClassIndex, w.pendingWeightClass, w.brandIndex, w.pendingBrand})
      d.Number(v);
  }
  d.Numbers(db.wrestlerOrder);
  d.Number(db.weightClasses.size());
  for (const WeightClass& c : db.weightClasses)
    d.Name(c.name), d.Number(c.minWeight), d.Number(c.maxWeight);
  d.Number(db.brandNames.size());
  for (NameText b : db.brandNames) d.Name(b);
  d.Number(db.titles.size());
  for (const Title& t : db.titles) {
    d.Name(t.holder);
    d.Name(t.displayName);
    for (std::int32_t v : {t.matchType, t.weightClassIndex, t.gender, t.styleMask, t.brandIndex})
      d.Number(v);
  }
  d.Number(db.titleNameList.size());
  for (NameText n : db.titleNameList) d.Name(n);
  for (const PointsTable* t : {&db.singles, &db.tag, &db.sixMan, &db.overall}) AddTable(d, *t);
  d.Number(db.circdbOpened);
  d.Number(db.cardTtlOpened);

  SaveWeightClasses(ctx);
  SaveWrestlerMappings(ctx);
  SaveTitleDetails(ctx);
  SaveBrands(ctx);
  fs.FlushLogs();
  Digest f;
  for (const char* file : {"data/wclasses.dat", "game/wwcl.dat", "game/details.ttl",
                           "game/brands.dat", "game/kav.cnf", "kav.cnf"}) {
    f.Text(file);
    f.Text(game.Read(file));
  }
  names.TearDown();
  return {d.Hex(), f.Hex()};
}

// The world of the load benchmark, and smaller ones with the other settings: every wrestler
// counted (card.cfg 1), the overall table without title bonuses, a streak weight.
TEST(LoadDigest, GeneratedGamesLoadExactlyAsPinned) {
  struct Case {
    testing::GameSize size;
    const char* cardCfg;  // replaces card.cfg when set
    const char* gameCnf;  // replaces ..\kav.cnf when set
    const char* tables;
    const char* files;
  };
  const Case cases[] = {
      {{.seed = 11, .wrestlers = 2000, .cards = 2500},
       nullptr,
       nullptr,
       "0c5706ff49c58376",
       "cfa2dacc4376f2d4"},
      {{.seed = 5, .wrestlers = 300, .cards = 200},
       "1\r\n",
       "WinningStreakImportance=3\r\nIgnoreTitlesInGlobalRatings=1\r\n",
       "68ef85aad25e1b32",
       "ec1c3e1ee1d9956e"},
      {{.seed = 23, .wrestlers = 120, .cards = 90},
       nullptr,
       "_scrambled\r\n",
       "7c655b3261acbc67",
       "7cbb20af50a868b4"},
  };
  for (const Case& c : cases) {
    const TempGame game(c.size);
    ASSERT_TRUE(game.Ok());
    if (c.cardCfg) game.Write("game/card.cfg", c.cardCfg);
    if (c.gameCnf) game.Write("kav.cnf", c.gameCnf);
    const LoadDigests got = LoadAndSave(game);
    EXPECT_EQ(got.tables, c.tables) << "seed " << c.size.seed;
    EXPECT_EQ(got.files, c.files) << "seed " << c.size.seed;
  }
}

}  // namespace
}  // namespace kav::database
