#include "database/points_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/participants.h"
#include "database/settings_reader.h"
#include "database/weight_classes.h"

namespace kav::database {

namespace {

constexpr double kTwo15 = 32768.0;
constexpr double kTwo30 = 1073741824.0;
constexpr double kTwo45 = 35184372088832.0;
constexpr double kLossBase = 30000.0;

std::int64_t RoundToInt64(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::round(value);
  if (r >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

std::int32_t SettingNumber(const std::string& value, std::int32_t whenZero) {
  const auto first = value.find_first_not_of(' ');
  const std::int32_t n = first == std::string::npos
                             ? 0
                             : platform::RoundToInt32(platform::ParseDecimal(value.substr(first)));
  return n == 0 ? whenZero : n;
}

std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Sorts entries 1..n by a key, highest first (or lowest first), equal keys in entry order.
template <typename Key>
std::vector<std::int32_t> Order(const std::vector<Key>& keys, bool descending) {
  const std::size_t n = keys.size() - 1;
  std::vector<std::pair<Key, std::int32_t>> items;
  items.reserve(n);
  for (std::size_t i = 1; i <= n; ++i) items.emplace_back(keys[i], static_cast<std::int32_t>(i));
  if (descending) {
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
      return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
  } else {
    std::sort(items.begin(), items.end());
  }
  std::vector<std::int32_t> order(n + 1, 0);
  for (std::size_t r = 0; r < n; ++r) order[r + 1] = items[r].second;
  return order;
}

unsigned char Fold(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Names with a to z compared as A to Z, other bytes by value; a prefix of eight folded bytes
// decides most comparisons.
std::vector<std::int32_t> NameOrder(const PointsTable& table) {
  struct Item {
    std::uint64_t prefix;
    std::string_view name;
    std::int32_t index;
  };
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(table.entryCount));
  for (int i = 1; i <= table.entryCount; ++i) {
    const std::string_view name = table.entries[i].name.View();
    std::uint64_t prefix = 0;
    for (std::size_t k = 0; k < 8; ++k)
      prefix = (prefix << 8) | (k < name.size() ? Fold(static_cast<unsigned char>(name[k])) : 0);
    items.push_back({prefix, name, i});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const std::size_t n = std::min(a.name.size(), b.name.size());
    for (std::size_t k = 8; k < n; ++k) {
      const unsigned char x = Fold(static_cast<unsigned char>(a.name[k]));
      const unsigned char y = Fold(static_cast<unsigned char>(b.name[k]));
      if (x != y) return x < y;
    }
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.index < b.index;
  });
  std::vector<std::int32_t> order(items.size() + 1, 0);
  for (std::size_t r = 0; r < items.size(); ++r) order[r + 1] = items[r].index;
  return order;
}

// A rating that sorts: NaN, which no settings produce, sorts last.
double SortableRating(double r) {
  return std::isnan(r) ? -std::numeric_limits<double>::infinity() : r;
}

void FinishEntry(PointsEntry& e, const RatingSettings& settings, int bonusTitle, int titleCount) {
  e.winsKey = WinsKey(e.wins, e.losses, e.draws, e.streak);
  e.drawsKey = DrawsKey(e.wins, e.losses, e.draws, e.streak);
  e.rating = RatingOf(e, settings, bonusTitle, titleCount);
}

}  // namespace

RatingSettings ReadRatingSettings(platform::FileSystem& fs) {
  RatingSettings s;
  const auto local =
      ReadSettings(fs, "kav.cnf", {"AddPointsForWin", "DeductPointsForLoss", "TitleBonusValue"});
  s.addPointsForWin = SettingNumber(local[0], 500);
  s.deductPointsForLoss = SettingNumber(local[1], 250);
  s.titleBonusValue = SettingNumber(local[2], 10000);
  const auto game =
      ReadSettings(fs, "..\\kav.cnf", {"WinningStreakImportance", "IgnoreTitlesInGlobalRatings"});
  s.winningStreakImportance = SettingNumber(game[0], 0);
  s.ignoreTitlesInGlobalRatings = game[1];
  return s;
}

std::int64_t WinsKey(std::int32_t wins, std::int32_t losses, std::int32_t draws,
                     std::int32_t streak) {
  return RoundToInt64(wins * kTwo45 + (kLossBase - losses) * kTwo30 + draws * kTwo15 + streak);
}

std::int64_t DrawsKey(std::int32_t wins, std::int32_t losses, std::int32_t draws,
                      std::int32_t streak) {
  return RoundToInt64(draws * kTwo45 + wins * kTwo30 + (kLossBase - losses) * kTwo15 + streak);
}

double RatingOf(const PointsEntry& e, const RatingSettings& s, int bonusTitle, int titleCount) {
  double rating = e.matches != 0 ? e.scoreTotal / e.matches : 0.0;
  rating += std::max(0.0, static_cast<double>(e.wins) * s.addPointsForWin -
                              static_cast<double>(e.losses) * s.deductPointsForLoss);
  // The streak term is a logarithm: a losing (negative) streak adds nothing, as a streak of 1 does.
  if (e.streak > 0)
    rating += std::floor(static_cast<double>(s.winningStreakImportance) * 1000.0 *
                         std::log10(static_cast<double>(e.streak)));
  if (bonusTitle > 0)
    rating += static_cast<double>(titleCount - bonusTitle + 1) * s.titleBonusValue;
  return rating;
}

std::vector<std::vector<std::string>> HolderPieces(const Database& db, const TeamsFile& teams) {
  std::vector<std::vector<std::string>> holders(db.titles.size());
  for (int t = 1; t <= db.TitleCount(); ++t)
    holders[t] = ParticipantPieces(db.titles[t].holder.View(), teams);
  return holders;
}

int BonusTitle(const std::vector<std::string>& pieces,
               const std::vector<std::vector<std::string>>& holders) {
  for (std::size_t t = 1; t < holders.size(); ++t)
    if (SamePieces(pieces, holders[t])) return static_cast<int>(t);
  return 0;
}

void BuildOrders(PointsTable& table) {
  const std::size_t n = static_cast<std::size_t>(table.entryCount);
  std::vector<double> rating(n + 1);
  std::vector<std::int64_t> wins(n + 1), draws(n + 1);
  std::vector<std::int32_t> losses(n + 1), streak(n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    const PointsEntry& e = table.entries[i];
    rating[i] = SortableRating(e.rating);
    wins[i] = e.winsKey;
    draws[i] = e.drawsKey;
    losses[i] = e.losses;
    streak[i] = e.streak;
  }
  table.rankingOrder = Order(rating, true);
  table.nameOrder = NameOrder(table);
  table.winsOrder = Order(wins, true);
  table.lossesOrder = Order(losses, true);
  table.drawsOrder = Order(draws, true);
  table.streakOrder = Order(streak, true);
}

void LoadPointsTable(platform::FileSystem& fs, NameStore& names, Database& db,
                     std::int32_t rosterScope, PointsTable& table, std::string_view fileName) {
  table = PointsTable{};
  platform::TextReader reader = fs.OpenText(fileName);
  if (!reader.IsOpen()) {
    BuildOrders(table);
    return;
  }
  const RatingSettings settings = ReadRatingSettings(fs);
  const TeamsFile& teams = Teams(fs, db.teams);
  const auto holders = HolderPieces(db, teams);

  while (!reader.AtEnd()) {
    std::string text = reader.ReadLine();
    if (const auto slash = text.find('/');
        slash != std::string::npos && text.find('/', slash + 1) == std::string::npos)
      text.replace(slash, 1, " and ");
    PointsEntry e;
    e.scoreTotal = reader.ReadNumber();
    e.matches = reader.ReadInt();
    e.wins = reader.ReadInt();
    e.losses = reader.ReadInt();
    e.draws = reader.ReadInt();
    e.streak = reader.ReadInt();

    Participants people = SplitParticipants(text, db, teams);
    if (!people.AllOnRoster()) continue;
    if (rosterScope == 0 &&
        std::any_of(people.positions.begin(), people.positions.end(),
                    [&](std::int32_t w) { return db.wrestlers[w].rosterClass == 0; }))
      continue;

    e.name = names.Make(text);
    e.members = std::move(people.positions);
    e.memberCount = static_cast<std::int32_t>(e.members.size());
    const Wrestler& first = db.wrestlers[e.members.front()];
    e.maxWeight = first.weight;
    e.gender = first.gender;
    e.brandIndex = first.brandIndex;
    for (std::int32_t w : e.members) {
      const Wrestler& member = db.wrestlers[w];
      e.maxWeight = std::max(e.maxWeight, member.weight);
      if (member.gender != e.gender) e.gender = -2;
    }
    e.weightClassIndex = ClassForWeight(db, e.maxWeight);
    FinishEntry(e, settings, BonusTitle(people.pieces, holders), db.TitleCount());
    table.entries.push_back(std::move(e));
    ++table.entryCount;
  }
  BuildOrders(table);
}

void BuildOverallTable(platform::FileSystem& fs, Database& db) {
  PointsTable& overall = db.overall;
  overall = PointsTable{};
  const RatingSettings settings = ReadRatingSettings(fs);
  const int count = db.WrestlerCount();
  overall.entryCount = count;
  overall.entries.resize(static_cast<std::size_t>(count) + 1);

  struct Sums {
    std::int64_t matches = 0, wins = 0, losses = 0, draws = 0, streak = 0;
  };
  std::vector<Sums> sums(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) {
    const Wrestler& w = db.wrestlers[i];
    PointsEntry& e = overall.entries[i];
    e.name = w.name;
    e.maxWeight = w.weight;
    e.weightClassIndex = ClassForWeight(db, w.weight);
    e.gender = w.gender;
  }
  // Each wrestler's sums take the singles, tag and six-man entries in that order; a wrestler
  // listed twice in one entry counts twice.
  for (const PointsTable* table : {&db.singles, &db.tag, &db.sixMan}) {
    for (int k = 1; k <= table->entryCount; ++k) {
      const PointsEntry& source = table->entries[k];
      for (std::int32_t w : source.members) {
        if (w < 1 || w > count) continue;
        Sums& s = sums[w];
        s.matches += source.matches;
        s.wins += source.wins;
        s.losses += source.losses;
        s.draws += source.draws;
        s.streak += source.streak;
        overall.entries[w].scoreTotal += source.scoreTotal;
      }
    }
  }

  const bool titleBonus = settings.ignoreTitlesInGlobalRatings.empty();
  std::vector<std::vector<std::string>> holders;
  const TeamsFile* teams = nullptr;
  if (titleBonus && db.TitleCount() > 0) {
    teams = &Teams(fs, db.teams);
    holders = HolderPieces(db, *teams);
  }
  for (int i = 1; i <= count; ++i) {
    PointsEntry& e = overall.entries[i];
    const Sums& s = sums[i];
    e.matches = Clamp32(s.matches);
    e.wins = Clamp32(s.wins);
    e.losses = Clamp32(s.losses);
    e.draws = Clamp32(s.draws);
    e.streak = Clamp32(s.streak);
    const int bonus = teams ? BonusTitle(ParticipantPieces(e.name.View(), *teams), holders) : 0;
    FinishEntry(e, settings, bonus, db.TitleCount());
  }
  BuildOrders(overall);
}

}  // namespace kav::database
