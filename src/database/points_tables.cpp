// The game's points tables.
#include "database/points_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KAV_POINTS_SSE2 1
#endif

#include "database/name_lookup.h"
#include "database/participants.h"
#include "database/piece_resolver.h"
#include "database/roster.h"
#include "database/settings_reader.h"
#include "database/sort_orders.h"
#include "database/weight_classes.h"

namespace kav::database {

namespace {

constexpr double kTwo15 = 32768.0;
constexpr double kTwo30 = 1073741824.0;
constexpr double kTwo45 = 35184372088832.0;
constexpr double kLossBase = 30000.0;
// Ten times the game's 5000 entries. A file holding more kept records is no file the game wrote:
// the records after the last that fits are not read, so that memory stays bounded.
constexpr std::int32_t kPointsTableCapacity = 50000;
constexpr int kNumbersPerRecord = 6;  // score total, matches, wins, losses, draws, streak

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

// Order-preserving unsigned forms of the keys; descending orders sort the complement.
std::uint64_t SignedKey(std::int64_t v) { return static_cast<std::uint64_t>(v) ^ (1ull << 63); }
std::uint64_t RealKey(double v) {
  if (std::isnan(v)) v = -std::numeric_limits<double>::infinity();  // no settings produce NaN
  if (v == 0) v = 0;                                                // -0 sorts as 0
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits >> 63) ? ~bits : bits | (1ull << 63);
}

// The names of a table's entries (1..entryCount) as they read back.
std::vector<std::string_view> EntryNames(const PointsTable& table) {
  std::vector<std::string_view> names(static_cast<std::size_t>(table.entryCount) + 1);
  for (std::size_t i = 1; i < names.size(); ++i) names[i] = table.entries[i].name.View();
  return names;
}

// A name made from a text as it reads back: up to a zero byte, if the text may hold one.
std::string_view MadeName(NameText name, std::size_t size, bool mayHoldZero) {
  if (name.IsNull()) return {};
  const std::string_view text(name.CStr(), size);
  return mayHoldZero ? text.substr(0, text.find('\0')) : text;
}

void FinishEntry(PointsEntry& e, const RatingSettings& settings, int bonusTitle, int titleCount) {
  e.winsKey = WinsKey(e.wins, e.losses, e.draws, e.streak);
  e.drawsKey = DrawsKey(e.wins, e.losses, e.draws, e.streak);
  e.rating = RatingOf(e, settings, bonusTitle, titleCount);
}

// The title bonus: the first title whose holder names the same people.
class TitleBonus {
 public:
  TitleBonus(const Database& db, const TeamsFile& teams)
      : holderPieces_(HolderPieces(db, teams)),
        holderPeople_(holderPieces_.size()),
        titlesFrom_(static_cast<std::size_t>(db.WrestlerCount()) + 2, 0) {
    std::vector<std::pair<std::int32_t, int>> held;  // (wrestler, title), title by title
    for (std::size_t t = 1; t < holderPieces_.size(); ++t) {
      for (const std::string& piece : holderPieces_[t]) {
        const std::int32_t w = FindWrestler(db, piece);
        holderPeople_[t].push_back(w == 0 ? -1 : w);
        if (w > 0) held.emplace_back(w, static_cast<int>(t));
      }
    }
    // Each wrestler's titles, ascending, in one list: titles_[titlesFrom_[w]] up to
    // titles_[titlesFrom_[w + 1]]. A title whose holder names the wrestler twice is listed
    // twice, which finds the same first title.
    for (const auto& [w, t] : held) ++titlesFrom_[static_cast<std::size_t>(w) + 1];
    for (std::size_t w = 1; w < titlesFrom_.size(); ++w) titlesFrom_[w] += titlesFrom_[w - 1];
    std::vector<std::int32_t> next(titlesFrom_.begin(), titlesFrom_.end() - 1);
    titles_.assign(held.size(), 0);
    for (const auto& [w, t] : held) titles_[static_cast<std::size_t>(next[w]++)] = t;
  }

  // For people who are all on the roster: pieces are equal exactly when their wrestlers are.
  template <typename Members>
  int ForMembers(const Members& members) const {
    if (members.empty()) return 0;
    const auto first = static_cast<std::size_t>(members.front());
    for (std::int32_t k = titlesFrom_[first]; k < titlesFrom_[first + 1]; ++k) {
      const int t = titles_[static_cast<std::size_t>(k)];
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
  std::vector<std::int32_t> titlesFrom_;  // per wrestler 1..WrestlerCount, and the end
  std::vector<int> titles_;
};

// How the bytes of a participant text take part in its cutting into pieces.
constexpr unsigned char kPlain = 0, kComma = 1, kBlank = 2, kSlash = 3, kNote = 4;
constexpr std::array<unsigned char, 256> kPieceBytes = [] {
  std::array<unsigned char, 256> bytes{};
  bytes[','] = kComma;
  bytes[' '] = kBlank;
  bytes['/'] = kSlash;
  bytes['['] = bytes['('] = kNote;
  return bytes;
}();

// The bytes of text[from..from + 16) that take part in the cutting, one bit each (bytes past
// the end of the text take no part; a blank that starts no " and " may be left out). Sixteen at a
// time where the processor compares sixteen at once: most bytes of a participant text are letters,
// which the walk then passes over at once. Bytes up to `readable` may be read (a line's text is
// followed by the rest of its file); the last bytes of a text of sixteen or more are read with the
// sixteen that end it.
std::uint32_t CuttingBytes(const char* text, std::size_t size, std::size_t from,
                           const char* readable) {
  const std::size_t count = std::min<std::size_t>(size - from, 16);
#if KAV_POINTS_SSE2
  const auto cutting = [](const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i any =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')),
                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))),
                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')),
                                               _mm_cmpeq_epi8(bytes, _mm_set1_epi8('['))),
                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('('))));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(any));
  };
  if (readable - (text + from) >= 20) {
    // With the four bytes after the sixteen readable too, a blank takes part only where " and "
    // starts (the walk then tells whether it lies in the text): most blanks, those inside
    // names, are passed over with the letters.
    const auto at = [&](std::size_t k) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from + k));
    };
    const __m128i bytes = at(0);
    const auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    const __m128i others = _mm_or_si128(_mm_or_si128(is(bytes, ','), is(bytes, '/')),
                                        _mm_or_si128(is(bytes, '['), is(bytes, '(')));
    const __m128i ands = _mm_and_si128(_mm_and_si128(_mm_and_si128(is(bytes, ' '), is(at(1), 'a')),
                                                     _mm_and_si128(is(at(2), 'n'), is(at(3), 'd'))),
                                       is(at(4), ' '));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(others, ands))) &
           ((1u << count) - 1);
  }
  if (readable - (text + from) >= 16) return cutting(text + from) & ((1u << count) - 1);
  if (size >= 16) {
    const std::size_t at = from + count - 16;  // the sixteen bytes that end the text
    return cutting(text + at) >> (from - at);
  }
#else
  (void)readable;
#endif
  std::uint32_t mask = 0;
  for (std::size_t k = 0; k < count; ++k)
    if (kPieceBytes[static_cast<unsigned char>(text[from + k])] != kPlain) mask |= 1u << k;
  return mask;
}

// One walk over a participant text that needs no cleaning but of its "/"s, handing out the
// pieces that SplitParticipants cuts: a "/" ends a piece and the next starts right after it,
// whether the cleaning makes it ", " or, with `slashIsAnd` and a single "/", " and ". Gives
// false, part-way, for the texts where the cleaning does more: notes in brackets or
// parentheses, a "/" right after a comma (the character the comma skips would be the cleaning's
// blank), and a single " and" + "/" with `slashIsAnd` (" and and " cuts differently).
template <typename F>
bool WalkPieces(std::string_view text, const char* readable, bool slashIsAnd, int& slashes,
                std::size_t& firstSlash, F&& piece) {
  const char* const s = text.data();
  const std::size_t n = text.size();
  std::size_t pos = 0;  // where the current piece starts: bytes before it take no part
  bool andSlash = false;
  slashes = 0;
  for (std::size_t block = 0; block < n; block += 16) {
    for (std::uint32_t mask = CuttingBytes(s, n, block, readable); mask != 0; mask &= mask - 1) {
      const std::size_t i = block + static_cast<std::size_t>(std::countr_zero(mask));
      if (i < pos) continue;
      switch (kPieceBytes[static_cast<unsigned char>(s[i])]) {
        case kComma:
          piece(text.substr(pos, i - pos));
          if (i + 1 < n && kPieceBytes[static_cast<unsigned char>(s[i + 1])] >= kSlash)
            return false;
          pos = i + 2;  // a comma is taken to be followed by one blank
          break;
        case kBlank:
          if (n - i >= 5 && std::memcmp(s + i, " and ", 5) == 0) {
            piece(text.substr(pos, i - pos));
            pos = i + 5;
          }
          break;
        case kSlash:
          if (slashes++ == 0) firstSlash = i;
          andSlash |= i >= 4 && std::memcmp(s + i - 4, " and", 4) == 0;
          piece(text.substr(pos, i - pos));
          pos = i + 1;
          break;
        default:
          return false;  // notes
      }
    }
  }
  if (slashIsAnd && andSlash && slashes == 1) return false;
  piece(pos < n ? text.substr(pos) : std::string_view());
  return true;
}

// Where the "(" is when the text is one team's name followed by its members in parentheses and
// nothing else, as most team records are ("Team Name (A/B)"): no bracket note, no second
// parenthesis, and no comma or "/" in the name. The cleaning then leaves only the text between
// the parentheses. npos for any other text.
std::size_t TeamNoteOpen(std::string_view text) {
  if (text.empty() || text.back() != ')') return std::string_view::npos;
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return open;
  const std::string_view name = text.substr(0, open);
  const std::string_view members = text.substr(open + 1, text.size() - open - 2);
  if (name.find_first_of(",/[") != std::string_view::npos ||
      members.find_first_of("()[") != std::string_view::npos)
    return std::string_view::npos;
  return open;
}

// Whether the text is one piece as it stands: nothing in it is cut or cleaned (no comma, "/",
// " and ", bracket or parenthesis).
bool IsOnePiece(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char kind = kPieceBytes[static_cast<unsigned char>(text[i])];
    if (kind == kPlain) continue;
    if (kind != kBlank || (text.size() - i >= 5 && text.compare(i, 5, " and ") == 0)) return false;
  }
  return true;
}

}  // namespace

// What the points tables of one load share: the rating settings, read once, and the lookups of
// the roster's and the teams' names, made when the first table needs them.
struct PointsLoad {
  RatingSettings settings;
  const TeamsFile* teams = nullptr;
  std::optional<PieceResolver> resolver;
  std::optional<TitleBonus> bonus;
  // Per team of the file, its members' wrestlers, and whether expanding it is simply putting
  // its two members in its place: it is not named after a member and neither member's name is
  // a team's (so the expansion goes no further).
  struct TeamPeople {
    std::int32_t first = 0, second = 0;
    bool simple = false;
  };
  std::vector<TeamPeople> teamPeople;
  // Per wrestler what a points entry takes from its members, held close together: the roster's
  // full records are spread over many times the memory.
  struct MemberFacts {
    std::int32_t weight = 0;
    std::int32_t gender = 0;
    std::int32_t brandIndex = 0;
  };
  std::vector<MemberFacts> memberFacts;
  // Per wrestler whether their RosterClass is 0, in a list small enough to stay at hand for the
  // records that are dropped for it.
  std::vector<std::uint8_t> uncounted;

  void MakeLookups(platform::FileSystem& fs, Database& db) {
    if (teams) return;
    teams = &Teams(fs, db.teams);
    resolver.emplace(db, *teams);
    bonus.emplace(db, *teams);
    memberFacts.resize(db.wrestlers.size());
    uncounted.assign(db.wrestlers.size(), 0);
    for (std::size_t w = 1; w < db.wrestlers.size(); ++w) {
      const Wrestler& wrestler = db.wrestlers[w];
      uncounted[w] = wrestler.rosterClass == 0;
      memberFacts[w] = {wrestler.weight, wrestler.gender, wrestler.brandIndex};
    }
    teamPeople.reserve(teams->teams.size());
    for (const Team& team : teams->teams) {
      const std::int32_t first = resolver->Find(team.firstMember);
      const std::int32_t second = resolver->Find(team.secondMember);
      teamPeople.push_back({first & ~PieceResolver::kTeam, second & ~PieceResolver::kTeam,
                            team.firstMember != team.name && team.secondMember != team.name &&
                                ((first | second) & PieceResolver::kTeam) == 0});
    }
  }

  // A points record's text: the line itself, or with `slashAt` the line with its single "/"
  // there standing for " and ".
  struct RecordText {
    std::string_view text;
    std::size_t slashAt = std::string_view::npos;
  };

  // The people a participant text names, as SplitParticipants gives them: `pieces` in text order
  // with team members appended, `members` the first wrestler of each piece's name (0: none).
  // With `slashIsAnd` the text is a points record's, whose single "/" stands for " and ": the
  // text to keep is returned (the line itself, the line with the " and " still to be put in, or
  // `text` holding it). Pieces are views into the line, `text`, `clean` and the teams file. The
  // bytes from the line up to `readable` may be read.
  RecordText People(std::string_view line, const char* readable, bool slashIsAnd, std::string& text,
                    std::string& clean, std::vector<std::string_view>& pieces,
                    std::vector<std::int32_t>& members) const {
    pieces.clear();
    members.clear();
    int teamPieces = 0;
    std::size_t teamAt = 0;
    const auto add = [&](std::string_view piece) {
      const std::int32_t found = resolver->Find(piece);
      if (found & PieceResolver::kTeam) {
        ++teamPieces;
        teamAt = pieces.size();
      }
      pieces.push_back(piece);
      members.push_back(found & ~PieceResolver::kTeam);
    };
    int slashes = 0;
    std::size_t firstSlash = 0;
    RecordText record{line};
    const auto restart = [&] {
      pieces.clear();
      members.clear();
      teamPieces = 0;
    };
    std::size_t open = 0;
    if (WalkPieces(line, readable, slashIsAnd, slashes, firstSlash, add)) {
      if (slashIsAnd && slashes == 1) record.slashAt = firstSlash;
    } else if ((open = TeamNoteOpen(line)) != std::string_view::npos &&
               (restart(), WalkPieces(line.substr(open + 1, line.size() - open - 2), readable,
                                      slashIsAnd, slashes, firstSlash, add))) {
      // "Team (A/B)": the cleaning keeps only the members, whose "/"s are all the line's.
      if (slashIsAnd && slashes == 1) record.slashAt = open + 1 + firstSlash;
    } else {  // the full cleaning
      restart();
      if (slashIsAnd && std::count(line.begin(), line.end(), '/') == 1)
        record.text = SlashAsAnd(line, line.find('/'), text);
      clean = CleanParticipantText(record.text);
      ForEachPiece(clean, add);
    }
    if (teamPieces > 0) Expand(pieces, members, teamPieces, teamAt);
    return record;
  }

 private:
  static std::string_view SlashAsAnd(std::string_view line, std::size_t at, std::string& text) {
    text.assign(line.data(), at);
    text.append(" and ").append(line.substr(at + 1));
    return text;
  }

  // The team expansion of the pieces. Most records name one team, by a name no other team has:
  // its two members then take its place at once.
  void Expand(std::vector<std::string_view>& pieces, std::vector<std::int32_t>& members,
              int teamPieces, std::size_t teamAt) const {
    if (teamPieces == 1) {
      const std::vector<std::int32_t>* named = resolver->TeamsNamed(pieces[teamAt]);
      if (named && named->size() == 1) {
        const auto t = static_cast<std::size_t>(named->front());
        const TeamPeople& people = teamPeople[t];
        if (people.simple) {
          const Team& team = teams->teams[t];
          pieces[teamAt] = team.firstMember;
          members[teamAt] = people.first;
          pieces.push_back(team.secondMember);
          members.push_back(people.second);
          return;
        }
      }
    }
    ExpandTeamsWith(*teams, pieces,
                    [&](std::string_view piece) { return resolver->TeamsNamed(piece); });
    members.clear();
    for (std::string_view piece : pieces)
      members.push_back(resolver->Find(piece) & ~PieceResolver::kTeam);
  }
};

std::shared_ptr<PointsLoad> StartPointsLoad(platform::FileSystem& fs) {
  auto load = std::make_shared<PointsLoad>();
  load->settings = ReadRatingSettings(fs);
  return load;
}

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

namespace {

// Whether a combined key of these fields is an exact integer sum (the game's numbers always are
// this small): the first field below 2^7 and the others within 2^15 keep every partial sum of
// the key under 2^53, where doubles hold integers exactly and the rounding changes nothing.
bool ExactKey(std::int32_t first, std::int32_t second, std::int32_t fewerLosses,
              std::int32_t streak) {
  constexpr std::int32_t kSmall = 1 << 15;
  return first >= 0 && first < 128 && second > -kSmall && second < kSmall &&
         fewerLosses > -kSmall && fewerLosses < kSmall && streak > -kSmall && streak < kSmall;
}

}  // namespace

std::int64_t WinsKey(std::int32_t wins, std::int32_t losses, std::int32_t draws,
                     std::int32_t streak) {
  const std::int64_t fewerLosses = static_cast<std::int64_t>(kLossBase) - losses;
  if (ExactKey(
          wins, draws,
          static_cast<std::int32_t>(std::clamp<std::int64_t>(fewerLosses, -(1 << 15), 1 << 15)),
          streak))
    return (std::int64_t{wins} << 45) + (fewerLosses << 30) + (std::int64_t{draws} << 15) + streak;
  return RoundToInt64(wins * kTwo45 + (kLossBase - losses) * kTwo30 + draws * kTwo15 + streak);
}

std::int64_t DrawsKey(std::int32_t wins, std::int32_t losses, std::int32_t draws,
                      std::int32_t streak) {
  const std::int64_t fewerLosses = static_cast<std::int64_t>(kLossBase) - losses;
  if (ExactKey(
          draws, wins,
          static_cast<std::int32_t>(std::clamp<std::int64_t>(fewerLosses, -(1 << 15), 1 << 15)),
          streak))
    return (std::int64_t{draws} << 45) + (std::int64_t{wins} << 30) + (fewerLosses << 15) + streak;
  return RoundToInt64(draws * kTwo45 + wins * kTwo30 + (kLossBase - losses) * kTwo15 + streak);
}

double RatingOf(const PointsEntry& e, const RatingSettings& s, int bonusTitle, int titleCount) {
  double rating = e.matches != 0 ? e.scoreTotal / e.matches : 0.0;
  rating += std::max(0.0, static_cast<double>(e.wins) * s.addPointsForWin -
                              static_cast<double>(e.losses) * s.deductPointsForLoss);
  // The streak term is a logarithm: a losing (negative) streak adds nothing, as a streak of 1 does.
  // With no importance (the game's default) the term is 0 for every streak: adding it changes
  // nothing, since the sum so far is never -0.
  if (e.streak > 0 && s.winningStreakImportance != 0)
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

namespace {

// The orders of a table whose entries' names are `names` (1..entryCount).
void BuildNamedOrders(PointsTable& table, const std::vector<std::string_view>& names) {
  const std::size_t n = static_cast<std::size_t>(table.entryCount);
  std::vector<std::uint64_t> rating(n + 1);
  // Wins, losses, draws and streaks are small numbers in the game's files. Where every entry's
  // are, each of the two combined keys orders exactly as its fields in turn (each field within
  // its share of the key's bits, the key's sum exact), and an order takes one counting pass per
  // field instead of a sort of the 64-bit keys.
  bool small = true;
  std::vector<std::int32_t> wins(n + 1), fewerLosses(n + 1), draws(n + 1), streak(n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    const PointsEntry& e = table.entries[i];
    rating[i] = ~RealKey(e.rating);
    small = small && e.wins >= 0 && e.wins < 128 && e.draws >= 0 && e.draws < 128 &&
            e.losses >= 0 && e.losses <= 30000 && e.streak > -16384 && e.streak < 16384;
    // Negated where the order is descending. The columns are used only when every value is
    // small, so a file's extreme numbers (which have no negative) negate with wrapping here.
    const auto negated = [](std::int32_t v) {
      return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v));
    };
    wins[i] = negated(e.wins);
    fewerLosses[i] = e.losses;
    draws[i] = negated(e.draws);
    streak[i] = negated(e.streak);
  }
  table.rankingOrder = OrderBySpreadKey(rating);
  table.nameOrder = OrderByName(names, true);  // a to z compared as A to Z
  if (small) {
    std::vector<std::int32_t> moreLosses(fewerLosses);
    for (std::int32_t& v : moreLosses) v = -v;
    CountedColumn byWins, byFewerLosses, byMoreLosses, byDraws, byStreak;
    small = CountColumn(wins, byWins) && CountColumn(fewerLosses, byFewerLosses) &&
            CountColumn(moreLosses, byMoreLosses) && CountColumn(draws, byDraws) &&
            CountColumn(streak, byStreak);
    if (small) {
      // Each column counted once; the wins and draws orders go on from the streak order, the
      // pass by their least significant column.
      std::vector<std::int32_t> entryOrder(n + 1, 0), scratch;
      for (std::size_t i = 1; i <= n; ++i) entryOrder[i] = static_cast<std::int32_t>(i);
      table.streakOrder = entryOrder;
      OrderByColumn(byStreak, table.streakOrder, scratch);
      table.winsOrder = table.streakOrder;
      for (const CountedColumn* column : {&byDraws, &byFewerLosses, &byWins})
        OrderByColumn(*column, table.winsOrder, scratch);
      table.drawsOrder = table.streakOrder;
      for (const CountedColumn* column : {&byFewerLosses, &byWins, &byDraws})
        OrderByColumn(*column, table.drawsOrder, scratch);
      table.lossesOrder = std::move(entryOrder);
      OrderByColumn(byMoreLosses, table.lossesOrder, scratch);
      return;
    }
  }
  std::vector<std::uint64_t> key(n + 1);
  const auto order = [&](auto keyOf) {
    for (std::size_t i = 1; i <= n; ++i) key[i] = keyOf(table.entries[i]);
    return OrderByKey(key);
  };
  table.winsOrder = order([](const PointsEntry& e) { return ~SignedKey(e.winsKey); });
  table.lossesOrder = order([](const PointsEntry& e) { return ~SignedKey(e.losses); });
  table.drawsOrder = order([](const PointsEntry& e) { return ~SignedKey(e.drawsKey); });
  table.streakOrder = order([](const PointsEntry& e) { return ~SignedKey(e.streak); });
}

}  // namespace

void BuildOrders(PointsTable& table) { BuildNamedOrders(table, EntryNames(table)); }

void LoadPointsTable(platform::FileSystem& fs, NameStore& names, Database& db,
                     std::int32_t rosterScope, PointsTable& table, std::string_view fileName,
                     std::shared_ptr<PointsLoad>* shared) {
  table = PointsTable{};
  platform::TextReader reader = fs.OpenText(fileName);
  if (!reader.IsOpen()) {
    BuildOrders(table);
    return;
  }
  std::shared_ptr<PointsLoad> own;
  std::shared_ptr<PointsLoad>& load = shared ? *shared : own;
  if (!load) load = StartPointsLoad(fs);
  load->MakeLookups(fs, db);
  const PointsLoad& people = *load;
  table.entries.reserve(5001);  // the game's capacity

  std::string text, clean;
  std::vector<std::string_view> pieces;
  std::vector<std::int32_t> members;
  std::vector<std::string_view> entryNames(1);  // for the name order
  // A record's name is made of its line's bytes (and " and "): one search of the file tells
  // whether any of them may end early at a zero byte.
  const bool fileHoldsZero = reader.Bytes().find('\0') != std::string_view::npos;
  const char* const readable = reader.Bytes().data() + reader.Bytes().size();
  const PointsLoad::MemberFacts* const facts = people.memberFacts.data();
  const std::uint8_t* const uncounted = people.uncounted.data();
  while (!reader.AtEnd() && table.entryCount < kPointsTableCapacity) {
    const std::string_view line = reader.ReadLineView();
    // The people first: about half of the records are dropped, and their numbers are then
    // passed over without being converted.
    const PointsLoad::RecordText record =
        people.People(line, readable, true, text, clean, pieces, members);
    bool dropped = false;  // someone not on the roster, or not counted
    for (const std::int32_t w : members) {
      if (w <= 0 || (rosterScope == 0 && uncounted[static_cast<std::size_t>(w)])) {
        dropped = true;
        break;
      }
    }
    if (dropped) {
      reader.SkipNumbers(kNumbersPerRecord);
      continue;
    }
    PointsEntry& e = table.entries.emplace_back();
    e.scoreTotal = reader.ReadNumber();
    e.matches = reader.ReadInt();
    e.wins = reader.ReadInt();
    e.losses = reader.ReadInt();
    e.draws = reader.ReadInt();
    e.streak = reader.ReadInt();
    std::size_t nameSize = record.text.size();
    if (record.slashAt == std::string_view::npos) {
      e.name = names.Make(record.text);
    } else {  // the " and " put in as the name is made
      e.name = names.Make(record.text.substr(0, record.slashAt), " and ",
                          record.text.substr(record.slashAt + 1));
      nameSize += 4;
    }
    entryNames.push_back(MadeName(e.name, nameSize, fileHoldsZero));
    e.members = members;
    e.memberCount = static_cast<std::int32_t>(e.members.size());
    const PointsLoad::MemberFacts& first = facts[e.members.front()];
    e.maxWeight = first.weight;
    e.gender = first.gender;
    e.brandIndex = first.brandIndex;
    for (std::int32_t w : e.members) {
      const PointsLoad::MemberFacts& member = facts[w];
      e.maxWeight = std::max(e.maxWeight, member.weight);
      if (member.gender != e.gender) e.gender = -2;
    }
    e.weightClassIndex = ClassForWeight(db, e.maxWeight);
    FinishEntry(e, people.settings, people.bonus->ForMembers(e.members), db.TitleCount());
    ++table.entryCount;
  }
  BuildNamedOrders(table, entryNames);
}

void BuildOverallTable(platform::FileSystem& fs, Database& db,
                       std::shared_ptr<PointsLoad>* shared) {
  PointsTable& overall = db.overall;
  overall = PointsTable{};
  std::shared_ptr<PointsLoad> own;
  std::shared_ptr<PointsLoad>& load = shared ? *shared : own;
  if (!load) load = StartPointsLoad(fs);
  const RatingSettings& settings = load->settings;
  const int count = db.WrestlerCount();
  overall.entryCount = count;
  overall.entries.resize(static_cast<std::size_t>(count) + 1);

  // Kept apart from the entries (a fraction of their size) while the sums are taken.
  struct Sums {
    std::int64_t matches = 0, wins = 0, losses = 0, draws = 0, streak = 0;
    double scoreTotal = 0;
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
        s.scoreTotal += source.scoreTotal;
      }
    }
  }

  const bool titleBonus = settings.ignoreTitlesInGlobalRatings.empty() && db.TitleCount() > 0;
  if (titleBonus) load->MakeLookups(fs, db);
  std::string text, clean;
  std::vector<std::string_view> pieces;
  std::vector<std::int32_t> members;
  std::vector<std::string> named;
  const std::vector<std::string_view> entryNames = EntryNames(overall);
  for (int i = 1; i <= count; ++i) {
    PointsEntry& e = overall.entries[i];
    const Sums& s = sums[i];
    e.matches = Clamp32(s.matches);
    e.wins = Clamp32(s.wins);
    e.losses = Clamp32(s.losses);
    e.draws = Clamp32(s.draws);
    e.streak = Clamp32(s.streak);
    e.scoreTotal = s.scoreTotal;
    int title = 0;
    if (titleBonus) {
      // The wrestler's name as a participant text: usually one piece, the name itself, naming
      // the first wrestler of that name and no team, which is looked up at once.
      const std::string_view name = entryNames[static_cast<std::size_t>(i)];
      const std::int32_t single = IsOnePiece(name) ? load->resolver->Find(name) : 0;
      if (single > 0 && (single & PieceResolver::kTeam) == 0) {
        title = load->bonus->ForMembers(std::array<std::int32_t, 1>{single});
      } else {
        load->People(name, name.data() + name.size(), false, text, clean, pieces, members);
        if (std::none_of(members.begin(), members.end(), [](std::int32_t w) { return w <= 0; })) {
          title = load->bonus->ForMembers(members);
        } else {
          named.assign(pieces.begin(), pieces.end());
          title = load->bonus->ForPieces(named);
        }
      }
    }
    FinishEntry(e, settings, title, db.TitleCount());
  }
  BuildNamedOrders(overall, entryNames);
}

}  // namespace kav::database
