// The champion and top contenders of every title.
#include "ratings/contenders.h"

#include <algorithm>

#include "database/roster.h"
#include "ratings/rank_contenders.h"

namespace kav::ratings {

namespace {

using database::ContenderTable;
using database::Database;
using database::NameText;
using database::PointsTable;
using database::Title;
using database::Wrestler;

constexpr int kMaxCandidates = 500;

// A number as the trace writes it: one blank, then the decimal digits.
std::string Num(int value) {
  std::string text(1, ' ');
  text += std::to_string(value);
  return text;
}

struct Bounds {
  int minWeight = 0;
  int maxWeight = 999;
  bool Holds(int weight) const { return minWeight <= weight && weight <= maxWeight; }
};

// An index outside 0 to WeightClassCount() gives the default range, 0 to 999 with both ends
// included.
Bounds ClassBounds(const Database& db, int index) {
  if (index < 0 || index > db.WeightClassCount()) return {};
  return {db.weightClasses[index].minWeight, db.weightClasses[index].maxWeight};
}

// Any index outside the roster falls back to record 0, so callers can pass on a look-up result or
// a missing member unchecked.
const Wrestler& RosterRecord(const Database& db, int index) {
  return index >= 1 && index <= db.WrestlerCount() ? db.wrestlers[index] : db.wrestlers[0];
}

const PointsTable* RatingsFor(Database& db, int matchType) {
  switch (matchType) {
    case 1:
      return &db.singles;
    case 2:
      return &db.tag;
    case 3:
      return &db.sixMan;
    default:
      return nullptr;
  }
}

struct Candidate {
  NameText name;
  int mark = 0;       // 0 free, 1 holds a title, else the index of the title that took it
  int wrestler = -1;  // FindWrestler of the name, once looked up
};

// The eligible entries of the title's ratings, best first.
std::vector<Candidate> Candidates(platform::FileSystem& fs, const Database& db,
                                  const PointsTable& ratings, const Title& t) {
  std::vector<Candidate> candidates;
  const Bounds bounds = ClassBounds(db, t.weightClassIndex);
  const int scanned = std::min(ratings.entryCount, kMaxCandidates);
  for (int rank = 1; rank <= scanned; ++rank) {
    // Ranks are 1-based and slot 0 of the order is passed over: an order of size 11 serves ranks 1
    // to 10, even if entryCount is larger.
    if (rank >= static_cast<int>(ratings.rankingOrder.size())) break;
    const database::PointsEntry& e = ratings.entries[ratings.rankingOrder[rank]];
    // The first member alone stands for a team in the class, style and brand tests; an entry
    // without members is read as record 0.
    const Wrestler& w = RosterRecord(db, e.members.empty() ? 0 : e.members.front());
    // A member with a class of his own is judged by class only. Without one, the entry's maxWeight
    // must lie in the title's bounds: with 200 to 230, 230 passes and 231 does not.
    const bool weight = w.weightClassIndex != 0
                            ? t.weightClassIndex == 0 || t.weightClassIndex == w.weightClassIndex
                            : bounds.Holds(e.maxWeight);
    const bool gender = t.gender == 2 || t.gender == e.gender;
    // One shared bit is enough: mask 6 accepts style bits 2 (6 & 2 = 2) but not 1 (6 & 1 = 0).
    const bool style = t.styleMask == 0 || (t.styleMask & w.styleBits) != 0;
    const bool brand = t.brandIndex == 0 || t.brandIndex == w.brandIndex;
    if (weight && gender && style && brand) {
      candidates.push_back({e.name, 0});
      fs.AppendLogLine(e.name.View());
    }
  }
  return candidates;
}

bool IsContender(const ContenderTable& table, NameText name) {
  for (int c = 1; c <= table.count; ++c) {
    if (table.entries[c].name == name) return true;
  }
  return false;
}

// Entry 0 belongs to the title's holder, so the count is raised first and contenders start at
// entry 1. There is no capacity check here; the callers limit how many they add.
void AddContender(ContenderTable& table, NameText name) {
  table.entries[++table.count].name = name;
  table.entries[table.count].total = 0;
}

// Title j's holder as an initial contender of title i.
bool HolderFits(const Database& db, const Title& i, const Title& j, const Wrestler& wj) {
  if (j.holder == "vacant" || j.holder == i.holder) return false;
  // Two classes clash only when both are set; a title of class 0 goes with any class.
  if (i.weightClassIndex != j.weightClassIndex && i.weightClassIndex != 0 &&
      j.weightClassIndex != 0) {
    return false;
  }
  if (i.weightClassIndex != 0) {
    // A classless title j says nothing about its holder's weight, so the holder's own weight and
    // class are tested against title i.
    if (!ClassBounds(db, i.weightClassIndex).Holds(wj.weight)) return false;
    if (wj.weightClassIndex != 0 && wj.weightClassIndex != i.weightClassIndex) return false;
  }
  if (i.gender != j.gender && i.gender != 2 && j.gender != 2) return false;
  // Title j may be open to both (2), so the holder's own gender still has to match.
  if (i.gender != 2 && i.gender != wj.gender) return false;
  if (i.styleMask != 0 && (i.styleMask & wj.styleBits) == 0) return false;
  if (i.brandIndex != j.brandIndex && i.brandIndex != 0 && j.brandIndex != 0) return false;
  // Someone holding several later titles enters the table once.
  if (IsContender(i.contenders, j.holder)) return false;
  return i.matchType == j.matchType;
}

// H: the holder with " and " for every "/", as the points tables join a team's members.
std::string HolderAsNames(std::string_view holder) {
  std::string h;
  for (char c : holder) {
    if (c == '/') {
      h += " and ";
    } else {
      h.push_back(c);
    }
  }
  return h;
}

// Whether the candidate of this name holds the title whose holder is `holder` (h: as
// HolderAsNames reads it): the points tables name a team with its members in parentheses after
// it ("The Champs (Al A and Bo B)") where the title names the team alone.
bool HoldsTitle(std::string_view name, std::string_view holder, std::string_view h) {
  auto namedBy = [&](std::string_view text) {
    return name.starts_with(text) &&
           (name.size() == text.size() || name.substr(text.size()).starts_with(" ("));
  };
  return namedBy(holder) || namedBy(h);
}

// A free candidate as a contender of title j, whose holder reads as h.
bool CandidateFits(const Database& db, const Title& j, const Wrestler& wc, int wcIndex,
                   NameText name, const std::string& h) {
  if (j.weightClassIndex != 0 && wc.weightClassIndex != 0 &&
      wc.weightClassIndex != j.weightClassIndex) {
    return false;
  }
  if (j.gender != 2 && j.gender != wc.gender) return false;
  if (wc.weightClassIndex == 0 && !ClassBounds(db, j.weightClassIndex).Holds(wc.weight)) {
    return false;
  }
  return !(wcIndex == 0 && HoldsTitle(name.View(), j.holder.View(), h));
}

}  // namespace

std::optional<std::vector<std::string>> BuildContenders(platform::FileSystem& fs, Database& db,
                                                        int contenderShowCount, int titleIndex,
                                                        RatingsState& state) {
  if (titleIndex < 1 || titleIndex > db.TitleCount()) return std::nullopt;
  const PointsTable* ratings = RatingsFor(db, db.titles[titleIndex].matchType);
  if (ratings == nullptr) return std::nullopt;
  const Title& t = db.titles[titleIndex];

  std::vector<std::string> list;
  list.push_back((t.matchType == 1 ? "Champion: " : "Champions. ") + t.holder.Str());
  list.emplace_back(kContenderSeparator);

  std::vector<Candidate> candidates = Candidates(fs, db, *ratings, t);

  // A wrestler or team holding any title is nobody's contender through the ratings.
  for (int i = 1; i <= db.TitleCount(); ++i) {
    const std::string_view holder = db.titles[i].holder.View();
    const std::string h = HolderAsNames(holder);
    for (Candidate& c : candidates) {
      if (HoldsTitle(c.name.View(), holder, h)) {
        c.mark = 1;
        break;
      }
    }
  }
  for (const Candidate& c : candidates) {
    if (c.mark == 1) fs.AppendLogLine("Used: " + c.name.Str());
  }

  // Initial contenders: the holders of the titles later in the list.
  for (int i = 1; i <= db.TitleCount(); ++i) {
    Title& ti = db.titles[i];
    ti.contenders.entries[0].name = ti.holder;
    ti.contenders.entries[0].total = 0;
    ti.contenders.count = 0;
    for (int j = i + 1; j <= db.TitleCount() && ti.contenders.count < 2; ++j) {
      const Title& tj = db.titles[j];
      const Wrestler& wj = RosterRecord(db, database::FindWrestler(db, tj.holder.View()));
      if (HolderFits(db, ti, tj, wj)) {
        AddContender(ti.contenders, tj.holder);
        fs.AppendLogLine("Adding " + tj.holder.Str() + " to top contenders for " +
                         ti.displayName.Str());
      }
    }
  }
  if (db.TitleCount() >= 1) {
    const ContenderTable& last = db.titles[db.TitleCount()].contenders;
    for (int c = 1; c <= last.count; ++c)
      fs.AppendLogLine("Assigned: " + last.entries[c].name.Str());
  }

  // Distribution of the free candidates, best first, to the titles like t in list order.
  const int places = std::min(contenderShowCount, ContenderTable::kCapacity);
  for (int j = 1; j <= db.TitleCount(); ++j) {
    Title& tj = db.titles[j];
    if (tj.matchType != t.matchType || tj.weightClassIndex != t.weightClassIndex) continue;
    if (t.styleMask != 0 && (tj.styleMask & t.styleMask) == 0) continue;
    if (t.brandIndex != 0 && tj.brandIndex != t.brandIndex) continue;
    const std::string h = HolderAsNames(tj.holder.View());
    const int wanted = places - tj.contenders.count;
    // Every place is tried while some candidate is free: one that fails a place is tested
    // again, with its trace line, for the next.
    bool anyFree = true;
    for (int place = 1; place <= wanted && anyFree; ++place) {
      bool taken = false;
      anyFree = false;
      for (std::size_t c = 0; c < candidates.size() && !taken; ++c) {
        Candidate& candidate = candidates[c];
        if (candidate.mark != 0) continue;
        anyFree = true;
        // (A candidate that fails is tested again for every place left.)
        if (candidate.wrestler < 0)
          candidate.wrestler = database::FindWrestler(db, candidate.name.View());
        const int wcIndex = candidate.wrestler;
        const Wrestler& wc = RosterRecord(db, wcIndex);
        fs.AppendLogLine(Num(j) + " " + Num(wcIndex) + " " + tj.displayName.Str() + Num(place) +
                         Num(static_cast<int>(c) + 1) + " " + candidate.name.Str() +
                         Num(tj.weightClassIndex) + Num(wc.weightClassIndex));
        if (CandidateFits(db, tj, wc, wcIndex, candidate.name, h)) {
          AddContender(tj.contenders, candidate.name);
          candidate.mark = j;
          taken = true;
          fs.AppendLogLine("Wrestler " + candidate.name.Str() + " is a contender for " +
                           tj.displayName.Str());
        }
      }
    }
  }

  fs.AppendLogLine("Contenders:");
  for (const Candidate& c : candidates) fs.AppendLogLine(c.name.Str() + Num(c.mark));

  std::vector<std::string> ranked = RankContenders(fs, db, titleIndex, state);
  list.insert(list.end(), ranked.begin(), ranked.end());
  return list;
}

}  // namespace kav::ratings
