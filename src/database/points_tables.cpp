#include "database/points_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "database/name_lookup.h"
#include "database/participants.h"
#include "database/roster.h"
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

// Entry indexes 1..n sorted by key, smallest first, equal keys in entry order: a stable radix
// sort over the key's bytes, passing over the bytes that all keys share.
std::vector<std::int32_t> OrderByKey(const std::vector<std::uint64_t>& keys) {
  const std::size_t n = keys.size() - 1;
  std::vector<std::int32_t> order(n + 1, 0), scratch(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) order[i] = static_cast<std::int32_t>(i);
  if (n < 2) return order;
  std::vector<std::uint32_t> counts(8 * 256, 0);
  for (std::size_t i = 1; i <= n; ++i)
    for (int b = 0; b < 8; ++b) ++counts[b * 256 + ((keys[i] >> (8 * b)) & 0xFF)];
  for (int b = 0; b < 8; ++b) {
    std::uint32_t* count = &counts[b * 256];
    if (count[(keys[1] >> (8 * b)) & 0xFF] == n) continue;  // every key has this byte
    std::uint32_t sum = 1;
    for (int v = 0; v < 256; ++v) {
      const std::uint32_t c = count[v];
      count[v] = sum;
      sum += c;
    }
    for (std::size_t r = 1; r <= n; ++r) {
      const std::int32_t e = order[r];
      scratch[count[(keys[e] >> (8 * b)) & 0xFF]++] = e;
    }
    order.swap(scratch);
  }
  return order;
}

// Order-preserving unsigned forms of the keys; descending orders sort the complement.
std::uint64_t SignedKey(std::int64_t v) { return static_cast<std::uint64_t>(v) ^ (1ull << 63); }
std::uint64_t RealKey(double v) {
  if (std::isnan(v)) v = -std::numeric_limits<double>::infinity();  // no settings produce NaN
  if (v == 0) v = 0;                                                // -0 sorts as 0
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits >> 63) ? ~bits : bits | (1ull << 63);
}

unsigned char Fold(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Names with a to z compared as A to Z, other bytes by value: sorted by their first eight
// folded bytes, then each run of equal beginnings by the rest.
std::vector<std::int32_t> NameOrder(const PointsTable& table) {
  const std::size_t n = static_cast<std::size_t>(table.entryCount);
  std::vector<std::uint64_t> prefix(n + 1, 0);
  std::vector<std::string_view> names(n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    names[i] = table.entries[i].name.View();
    std::uint64_t p = 0;
    for (std::size_t k = 0; k < 8; ++k)
      p = (p << 8) | (k < names[i].size() ? Fold(static_cast<unsigned char>(names[i][k])) : 0);
    prefix[i] = p;
  }
  std::vector<std::int32_t> order = OrderByKey(prefix);
  auto less = [&](std::int32_t a, std::int32_t b) {
    const std::string_view x = names[a], y = names[b];
    const std::size_t common = std::min(x.size(), y.size());
    for (std::size_t k = 8; k < common; ++k) {
      const unsigned char u = Fold(static_cast<unsigned char>(x[k]));
      const unsigned char v = Fold(static_cast<unsigned char>(y[k]));
      if (u != v) return u < v;
    }
    return x.size() < y.size();
  };
  for (std::size_t r = 1; r <= n;) {
    std::size_t end = r + 1;
    while (end <= n && prefix[order[end]] == prefix[order[r]]) ++end;
    if (end - r > 1)
      std::sort(order.begin() + r, order.begin() + end, [&](std::int32_t a, std::int32_t b) {
        return less(a, b) || (!less(b, a) && a < b);
      });
    r = end;
  }
  return order;
}

void FinishEntry(PointsEntry& e, const RatingSettings& settings, int bonusTitle, int titleCount) {
  e.winsKey = WinsKey(e.wins, e.losses, e.draws, e.streak);
  e.drawsKey = DrawsKey(e.wins, e.losses, e.draws, e.streak);
  e.rating = RatingOf(e, settings, bonusTitle, titleCount);
}

// The roster's names and the team names in one table: one lookup per piece tells the wrestler
// (the first with that name) and whether the piece would be expanded as a team.
class PieceResolver {
 public:
  static constexpr std::int32_t kTeam = 1 << 30;

  PieceResolver(const Database& db, const TeamsFile& teams)
      : lookup_(static_cast<std::size_t>(db.WrestlerCount()) + teams.teams.size()),
        teamLookup_(teams.byName.size()) {
    for (int i = 1; i <= db.WrestlerCount(); ++i) lookup_.Insert(db.wrestlers[i].name.View(), i);
    for (const auto& [name, indexes] : teams.byName) {
      lookup_.Insert(name, 0) |= kTeam;
      teamLookup_.Insert(name, static_cast<std::int32_t>(teamLists_.size()));
      teamLists_.push_back(&indexes);
    }
  }
  // The first wrestler of that name (0: none), with kTeam added when it names a team.
  std::int32_t Find(std::string_view piece) const { return lookup_.Find(piece, 0); }
  // The teams of that name, in file order; null when none.
  const std::vector<std::int32_t>* TeamsNamed(std::string_view piece) const {
    const std::int32_t i = teamLookup_.Find(piece, -1);
    return i < 0 ? nullptr : teamLists_[static_cast<std::size_t>(i)];
  }

 private:
  NameLookup lookup_, teamLookup_;
  std::vector<const std::vector<std::int32_t>*> teamLists_;
};

// The title bonus: the first title whose holder names the same people.
class TitleBonus {
 public:
  TitleBonus(const Database& db, const TeamsFile& teams)
      : holderPieces_(HolderPieces(db, teams)),
        holderPeople_(holderPieces_.size()),
        titlesOf_(static_cast<std::size_t>(db.WrestlerCount()) + 1) {
    for (std::size_t t = 1; t < holderPieces_.size(); ++t) {
      for (const std::string& piece : holderPieces_[t]) {
        const std::int32_t w = FindWrestler(db, piece);
        holderPeople_[t].push_back(w == 0 ? -1 : w);
        if (w > 0 && (titlesOf_[w].empty() || titlesOf_[w].back() != static_cast<int>(t)))
          titlesOf_[w].push_back(static_cast<int>(t));
      }
    }
  }

  // For people who are all on the roster: pieces are equal exactly when their wrestlers are.
  int ForMembers(const std::vector<std::int32_t>& members) const {
    if (members.empty()) return 0;
    for (int t : titlesOf_[members.front()]) {
      const auto& holder = holderPeople_[t];
      if (holder.size() != members.size()) continue;
      bool same = true;
      for (std::int32_t m : members)
        if (std::find(holder.begin(), holder.end(), m) == holder.end()) same = false;
      if (same) return t;
    }
    return 0;
  }
  int ForPieces(const std::vector<std::string>& pieces) const {
    return BonusTitle(pieces, holderPieces_);
  }

 private:
  std::vector<std::vector<std::string>> holderPieces_;
  std::vector<std::vector<std::int32_t>> holderPeople_;
  std::vector<std::vector<int>> titlesOf_;
};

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
  std::vector<std::uint64_t> rating(n + 1), wins(n + 1), losses(n + 1), draws(n + 1), streak(n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    const PointsEntry& e = table.entries[i];
    rating[i] = ~RealKey(e.rating);
    wins[i] = ~SignedKey(e.winsKey);
    losses[i] = ~SignedKey(e.losses);
    draws[i] = ~SignedKey(e.drawsKey);
    streak[i] = ~SignedKey(e.streak);
  }
  table.rankingOrder = OrderByKey(rating);
  table.nameOrder = NameOrder(table);
  table.winsOrder = OrderByKey(wins);
  table.lossesOrder = OrderByKey(losses);
  table.drawsOrder = OrderByKey(draws);
  table.streakOrder = OrderByKey(streak);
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
  const PieceResolver resolver(db, teams);
  const TitleBonus bonus(db, teams);

  std::string text, clean;
  std::vector<std::string_view> pieces;
  std::vector<std::int32_t> members;
  while (!reader.AtEnd()) {
    const std::string_view line = reader.ReadLineView();
    std::size_t slashes = 0, at = 0;
    bool notes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '/') ++slashes, at = i;
      notes |= c == '[' || c == '(';
    }
    text.assign(line);
    if (slashes == 1) text.replace(at, 1, " and ");
    const bool slash = slashes > 1;
    PointsEntry& e = table.entries.emplace_back();
    e.scoreTotal = reader.ReadNumber();
    e.matches = reader.ReadInt();
    e.wins = reader.ReadInt();
    e.losses = reader.ReadInt();
    e.draws = reader.ReadInt();
    e.streak = reader.ReadInt();

    // The people of the record, as SplitParticipants gives them, with one lookup per piece.
    members.clear();
    // A "/" is cleaned to ", " and a comma's piece ends two characters later: the pieces of a
    // text without notes are those of its slashes, commas and " and "s.
    std::string_view cleaned = text;
    if (notes) {
      clean = CleanParticipantText(text);
      cleaned = clean;
    }
    pieces.clear();
    bool team = false;
    const auto add = [&](std::string_view piece) {
      const std::int32_t found = resolver.Find(piece);
      team |= (found & PieceResolver::kTeam) != 0;
      pieces.push_back(piece);
      members.push_back(found & ~PieceResolver::kTeam);
    };
    if (slash && !notes)
      ForEachPieceOrSlash(cleaned, add);
    else
      ForEachPiece(cleaned, add);
    if (team) {
      ExpandTeamsWith(teams, pieces,
                      [&](std::string_view piece) { return resolver.TeamsNamed(piece); });
      members.clear();
      for (std::string_view piece : pieces)
        members.push_back(resolver.Find(piece) & ~PieceResolver::kTeam);
    }
    const bool dropped =
        std::any_of(members.begin(), members.end(), [](std::int32_t w) { return w <= 0; }) ||
        (rosterScope == 0 && std::any_of(members.begin(), members.end(), [&](std::int32_t w) {
           return db.wrestlers[w].rosterClass == 0;
         }));
    if (dropped) {  // someone not on the roster, or not counted
      table.entries.pop_back();
      continue;
    }

    e.name = names.Make(text);
    e.members = members;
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
    FinishEntry(e, settings, bonus.ForMembers(e.members), db.TitleCount());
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

  const bool titleBonus = settings.ignoreTitlesInGlobalRatings.empty() && db.TitleCount() > 0;
  const TeamsFile* teams = titleBonus ? &Teams(fs, db.teams) : nullptr;
  std::unique_ptr<TitleBonus> bonus;
  if (teams) bonus = std::make_unique<TitleBonus>(db, *teams);
  for (int i = 1; i <= count; ++i) {
    PointsEntry& e = overall.entries[i];
    const Sums& s = sums[i];
    e.matches = Clamp32(s.matches);
    e.wins = Clamp32(s.wins);
    e.losses = Clamp32(s.losses);
    e.draws = Clamp32(s.draws);
    e.streak = Clamp32(s.streak);
    int title = 0;
    if (bonus) {
      // The wrestler's name as a participant text: usually one piece, the wrestler itself.
      const Participants people = SplitParticipants(e.name.View(), db, *teams);
      title = people.AllOnRoster() ? bonus->ForMembers(people.positions)
                                   : bonus->ForPieces(people.pieces);
    }
    FinishEntry(e, settings, title, db.TitleCount());
  }
  BuildOrders(overall);
}

}  // namespace kav::database
