/*
 * Generates random wrestling cards as text, along with the points records and title holders that
 * result from them. BuildArchive has one CardMaker make the cards in ascending order, which
 * matters because holders, retired titles and points carry over from card to card, while the
 * segment list starts afresh. Matches pick people not yet used on the card; those that pass
 * through PlayMatch also update the points files and the titles. Sentences are broken by Wrap
 * before they are stored. All chance comes from the one Rng passed in, so an added, removed or
 * moved draw changes what is generated after it.
 */
#include "archive.h"

#include <algorithm>
#include <cstdio>

namespace kav::gamegen {

namespace {

constexpr std::size_t kWidth = 80;

// The lines are stored already broken to width, because Make writes their number ahead of the
// header.
struct Segment {
  std::string header;
  std::vector<std::string> lines;
};

enum class Outcome { Win, Draw };

// The team is an index into the world's teams, or -1. On a side of three or more it covers just
// the first two people, so code that uses the team's name must look at the size too.
struct Side {
  std::vector<int> people;
  int team = -1;
};

// Three names give "A, B and C", two give "A and B", one stands alone and an empty list gives an
// empty string.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) s += i + 1 == names.size() ? " and " : ", ";
    s += names[i];
  }
  return s;
}

std::string Two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

class CardMaker {
 public:
  // Cards count from 0, so usedOn_ starts at -1: nobody is taken when the first card is made.
  CardMaker(Rng& rng, const World& world, Archive& archive)
      : rng_(rng), w_(world), a_(archive), usedOn_(world.people.size(), -1) {
    for (int i = 0; i < static_cast<int>(w_.people.size()); ++i) {
      const Person& p = w_.people[i];
      // Gender is used as an index into arrays of two and must therefore be 0 or 1. The condition
      // for hired_ is the one in Hired and has to stay in step with it.
      all_[p.gender].push_back(i);
      if (p.onRoster && p.status >= 1 && p.status <= 99) hired_[p.gender].push_back(i);
    }
    // A team is filed under the gender of its first member alone, so PickSide relies on both
    // members sharing it.
    for (int t = 0; t < static_cast<int>(w_.teams.size()); ++t)
      teamsOf_[w_.people[w_.teams[t].first].gender].push_back(t);
    // Every title starts out vacant and gets its first holder from a title match that has a
    // winner.
    a_.holders.assign(w_.titles.size(), TitleHolder{});
    retired_.assign(w_.titles.size(), false);
  }

  void Make(int c) {
    card_ = c;
    segments_.clear();
    // With 50 cards this is card 45. With fewer than 10 cards it is -1, which no card number
    // equals, so no title is vacated.
    const int vacateAt = w_.cards >= 10 ? w_.cards * 9 / 10 : -1;
    const int lastTitle = static_cast<int>(w_.titles.size()) - 1;

    if (rng_.Percent(45)) Interview();
    // Title defenses first: champions are booked before the rest of the card.
    std::vector<int> defenses;
    // The first four titles are defended more often, at 35 percent against 12. A retired title is
    // skipped before the draw and uses up no random number.
    for (int t = 0; t <= lastTitle; ++t)
      if (!retired_[t] && rng_.Percent(t < 4 ? 35 : 12)) defenses.push_back(t);
    std::vector<Segment> titleMatches;
    // A defense can come to nothing: TitleMatch adds no segment when a holder has already appeared
    // on this card, for instance in another defense or in the interview above.
    for (int t : defenses) TitleMatch(t);
    const int singles = rng_.Between(3, 5);
    // The number drawn is an upper limit, since OrdinaryMatch adds nothing when it cannot fill
    // both sides.
    for (int i = 0; i < singles; ++i) OrdinaryMatch(1, -1);
    const int tags = rng_.Between(2, 3);
    for (int i = 0; i < tags; ++i) OrdinaryMatch(2, -1);
    if (rng_.Percent(55)) OrdinaryMatch(3, -1);
    if (rng_.Percent(45)) MultiMatch();
    if (rng_.Percent(4)) Bye();
    if (rng_.Percent(10)) Announcement();
    if (rng_.Percent(1)) segments_.push_back({"Intermission", {}});
    // Runs after the matches, so the holder named is the one this card leaves behind. The chance
    // comes on one card only: if the last title is vacant then, it is not retired later.
    if (c == vacateAt && lastTitle >= 3 && !a_.holders[lastTitle].people.empty()) Vacate(lastTitle);
    if (rng_.Percent(25)) Interview();

    std::string text;
    std::size_t lines = 0;
    // Each segment takes two lines more than its text, one for its own count and one for its
    // header. Segments of 3 and 0 lines give 7; the line holding this total is not counted in it.
    for (const Segment& s : segments_) lines += s.lines.size() + 2;
    text += std::to_string(lines) + "\r\n";
    for (const Segment& s : segments_) {
      text += std::to_string(s.lines.size()) + "\r\n" + s.header + "\r\n";
      for (const std::string& line : s.lines) text += line + "\r\n";
    }
    a_.cards.push_back(std::move(text));
    // Two cards make a week and 104 make a year, while the brand simply rotates with the card
    // number. Card 105 becomes "#53 - Week 1, 1991": 105 / 2 is 52, 52 % 52 is 0 and 105 / 104 is
    // 1.
    const std::string& brand = w_.brands[static_cast<std::size_t>(c) % w_.brands.size()];
    a_.labels.push_back(brand + " #" + std::to_string(c / 2 + 1) + " - Week " +
                        std::to_string(c / 2 % 52 + 1) + ", " + std::to_string(1990 + c / 104));
  }

 private:
  // The active span includes activeFrom and excludes activeTo.
  bool Free(int p) const {
    const Person& person = w_.people[p];
    return usedOn_[p] != card_ && person.activeFrom <= card_ && card_ < person.activeTo;
  }
  void Use(const std::vector<int>& people) {
    for (int p : people) usedOn_[p] = card_;
  }
  // Draws at random up to 40 times instead of filtering the pool, so -1 can come back although
  // someone is still free; callers then drop the segment. The person is marked at once, which
  // keeps the next pick from returning the same one.
  int PickPerson(int gender, bool hiredOnly) {
    const auto& pool = hiredOnly ? hired_[gender] : all_[gender];
    if (pool.empty()) return -1;
    for (int tries = 0; tries < 40; ++tries) {
      const int p = rng_.Pick(pool);
      if (Free(p)) {
        usedOn_[p] = card_;
        return p;
      }
    }
    return -1;
  }
  // A side of `size` people; pairs are often a real team.
  bool PickSide(int size, int gender, bool hiredOnly, Side& side) {
    side = Side{};
    // The chance of using a real team is 65 percent for pairs and 35 for larger sides. If 15 tries
    // find no team whose members are both available, the side is filled one by one below.
    if (size >= 2 && rng_.Percent(size == 2 ? 65 : 35) && !teamsOf_[gender].empty()) {
      for (int tries = 0; tries < 15; ++tries) {
        const int t = rng_.Pick(teamsOf_[gender]);
        const TeamInfo& team = w_.teams[t];
        if (!Free(team.first) || !Free(team.second)) continue;
        if (hiredOnly && (!Hired(team.first) || !Hired(team.second))) continue;
        side.people = {team.first, team.second};
        side.team = t;
        Use(side.people);
        break;
      }
    }
    // Fills whatever places a team has left open. On failure the side stays incomplete and the
    // people already picked stay marked as used for this card.
    while (static_cast<int>(side.people.size()) < size) {
      const int p = PickPerson(gender, hiredOnly);
      if (p < 0) return false;
      side.people.push_back(p);
    }
    // Two people picked singly may still happen to form a known team, and the title notes should
    // then use its name.
    if (size == 2 && side.team < 0) side.team = TeamOf(w_, side.people[0], side.people[1]);
    return true;
  }
  bool Hired(int p) const {
    const Person& person = w_.people[p];
    return person.onRoster && person.status >= 1 && person.status <= 99;
  }
  const Person& P(int p) const { return w_.people[p]; }
  const std::string& Short(int p) const { return w_.people[p].shortName; }

  // The manager is added by chance on each call, so the same person can appear with and without
  // one on a single card.
  std::string Shown(int p, bool managers) {
    std::string s = P(p).cardName;
    if (managers && P(p).manager >= 0 && rng_.Percent(50))
      s += " (w/ " + w_.managers[P(p).manager] + ")";
    return s;
  }
  // How a side is named on the card.
  std::string SideText(const Side& side) {
    if (side.people.size() == 1) return Shown(side.people[0], true);
    std::vector<std::string> names;
    for (int p : side.people) names.push_back(P(p).cardName);
    if (side.people.size() == 2) {
      // Only the local names change places; the order in the side itself stays as it was.
      if (rng_.Percent(50)) std::swap(names[0], names[1]);
      if (side.team >= 0 && rng_.Percent(50))
        return w_.teams[side.team].name + " (" + JoinNames(names) + ")";
      return JoinNames(names);
    }
    // Looks at the first two people only, which is where PickSide puts a team.
    const int t = side.people.size() == 3 ? TeamOf(w_, side.people[0], side.people[1]) : -1;
    if (t >= 0 && rng_.Percent(40))
      return w_.teams[t].name + " (" + names[0] + " and " + names[1] + ") and " + names[2];
    return JoinNames(names);
  }
  // How the title notes name a holder.
  std::string HolderText(const Side& side) {
    // Unlike SideText this leaves nothing to chance: a known pair is always given by its team
    // name.
    if (side.team >= 0 && side.people.size() == 2) return w_.teams[side.team].name;
    std::vector<std::string> names;
    for (int p : side.people) names.push_back(P(p).cardName);
    return JoinNames(names);
  }
  // The short form does not carry minutes over into hours: 75 minutes and 5 seconds is "75:05"
  // there, but "1:15:05" in the full form.
  std::string Time(bool allowShort) {
    const int minutes = rng_.Percent(6) ? rng_.Between(40, 75) : rng_.Between(1, 35);
    const int seconds = rng_.Below(60);
    if (allowShort && rng_.Percent(5)) return std::to_string(minutes) + ":" + Two(seconds);
    return std::to_string(minutes / 60) + ":" + Two(minutes % 60) + ":" + Two(seconds);
  }

  // The points file key of a side.
  std::string RecordText(const Side& side) {
    // Sorted so that the same people get the same key in whatever order they were picked;
    // otherwise their points would be spread over several records.
    std::vector<int> people = side.people;
    std::sort(people.begin(), people.end());
    if (people.size() == 1) return P(people[0]).name;
    if (people.size() == 2) {
      const std::string pair = P(people[0]).name + "/" + P(people[1]).name;
      const int t = TeamOf(w_, people[0], people[1]);
      return t >= 0 ? w_.teams[t].name + " (" + pair + ")" : pair;
    }
    // For three people the first pair that forms a team gives its name, followed by the one left
    // over, as in "Team/Name". Without such a pair all the names are joined with slashes.
    for (std::size_t i = 0; i < people.size(); ++i)
      for (std::size_t j = i + 1; j < people.size(); ++j) {
        const int t = TeamOf(w_, people[i], people[j]);
        if (t < 0) continue;
        for (int p : people)
          if (p != people[i] && p != people[j]) return w_.teams[t].name + "/" + P(p).name;
      }
    std::string s;
    for (int p : people) s += (s.empty() ? "" : "/") + P(p).name;
    return s;
  }
  // Sides of three or more share the six-man file.
  PointsFile& FileFor(std::size_t size) {
    return size == 1 ? a_.singles : size == 2 ? a_.tag : a_.sixMan;
  }
  void Score(const Side& side, int result) {  // 1 win, 0 loss, 2 draw
    PointsRecord& r = FileFor(side.people.size()).For(RecordText(side));
    ++r.matches;
    // With quality from 0 to 59 the ranges do not overlap: a loss earns 20 to 49, a draw 50 to 79
    // and a win at least 100.
    const int quality = rng_.Below(60);
    if (result == 1) {
      ++r.wins;
      // The sign tells the kind of streak, positive for wins and negative for losses. A win after
      // -3 gives 1, not -2, and a draw sets it to 0.
      r.streak = r.streak > 0 ? r.streak + 1 : 1;
      r.score += 100 + quality + (rng_.Percent(20) ? 0.5 : 0);
    } else if (result == 0) {
      ++r.losses;
      r.streak = r.streak < 0 ? r.streak - 1 : -1;
      r.score += 20 + quality / 2;
    } else {
      ++r.draws;
      r.streak = 0;
      r.score += 50 + quality / 2;
    }
  }

  void Add(std::string header, std::vector<std::string> lines) {
    segments_.push_back({std::move(header), std::move(lines)});
  }
  void AddWrapped(std::vector<std::string>& lines, const std::string& text) {
    for (std::string& l : Wrap(text, rng_)) lines.push_back(std::move(l));
  }

  enum class Finish { Pin, WithMove, AfterMove, Submit, Dq, Countout, PassedOut, Beat, Falls };

  // The limits are cumulative: WithMove covers 18 to 37, so 20 percent. The last 4 percent are
  // Falls for singles only; larger sides get Beat instead.
  Finish PickFinish(bool singles) {
    const int r = rng_.Below(100);
    if (r < 18) return Finish::Pin;
    if (r < 38) return Finish::WithMove;
    if (r < 48) return Finish::AfterMove;
    if (r < 60) return Finish::Submit;
    if (r < 70) return Finish::Dq;
    if (r < 78) return Finish::Countout;
    if (r < 86) return Finish::PassedOut;
    if (r < 96 || !singles) return Finish::Beat;
    return Finish::Falls;
  }

  // The result sentence of a decided match.
  std::string WinSentence(const Side& winner, const Side& loser, Finish finish, bool allowShort) {
    // Everything is drawn before the switch, whether the finish uses it or not, so the finish does
    // not alter how many random numbers are consumed.
    const std::string W = SideText(winner), L = SideText(loser), t = Time(allowShort);
    // In team matches these two name who scored and who lost the fall; they are picked
    // independently of the order in which the side is named.
    const int ws = rng_.Pick(winner.people), ls = rng_.Pick(loser.people);
    const bool singles = winner.people.size() == 1;
    const std::string move = rng_.Pick(w_.moves), hold = rng_.Pick(w_.holds);
    switch (finish) {
      case Finish::Pin:
        if (singles) return W + " pinned " + L + " in " + t + ".";
        return W + " defeated " + L + " in " + t + " when " + Short(ws) + " pinned " + Short(ls) +
               ".";
      case Finish::WithMove:
        if (singles) return W + " pinned " + L + " with the " + move + " in " + t + ".";
        return W + " defeated " + L + " in " + t + " when " + Short(ws) + " pinned " + Short(ls) +
               " with the " + move + ".";
      case Finish::AfterMove:
        if (singles) return W + " pinned " + L + " after the " + move + " in " + t + ".";
        return W + " pinned " + L + " after the " + move + " in " + t + ".";
      case Finish::Submit:
        if (singles) return W + " made " + L + " submit to the " + hold + " in " + t + ".";
        return W + " defeated " + L + " in " + t + " when " + Short(ws) + " made " + Short(ls) +
               " submit to the " + hold + ".";
      case Finish::Dq:
        return W + " defeated " + L + " by disqualification in " + t + ".";
      case Finish::Countout:
        return W + " defeated " + L + " by countout in " + t + ".";
      case Finish::PassedOut:
        return W + " defeated " + L + " in " + t + " when " + Short(ls) + " passed out in the " +
               hold + ".";
      case Finish::Beat:
        return W + " beat " + L + " in " + t + ".";
      case Finish::Falls:
        return W + " defeated " + L + " 2 falls to 1 in " + t + ".";
    }
    return {};
  }
  std::string DrawSentence(const Side& a, const Side& b, bool allowShort) {
    const std::string t = Time(allowShort);
    if (a.people.size() == 1 && rng_.Percent(25))
      return SideText(a) + " drew with " + SideText(b) + " in " + t + ".";
    // Repeating an entry raises its weight: a plain draw comes up in 2 of 5 cases. The match
    // headers below are weighted the same way.
    static const std::vector<std::string> kinds = {"a draw", "a draw", "a double countout",
                                                   "a double disqualification", "a no contest"};
    return SideText(a) + " and " + SideText(b) + " battled to " + rng_.Pick(kinds) + " in " + t +
           ".";
  }

  std::string Header(std::size_t size) {
    static const std::vector<std::string> singles = {"Singles Match",
                                                     "Singles Match",
                                                     "Singles Match",
                                                     "Steel Cage Match",
                                                     "Street Fight",
                                                     "Ladder Match",
                                                     "No Disqualification Match",
                                                     "Submission Match",
                                                     "Lumberjack Match"};
    static const std::vector<std::string> tag = {"Tag Team Match", "Tag Team Match",
                                                 "Tornado Tag Match", "Texas Tornado Match"};
    if (size == 1) return rng_.Pick(singles);
    if (size == 2) return rng_.Pick(tag);
    return "Six Man Tag Match";
  }

  // A match of two sides; `title` >= 0 when a title is at stake (side a is then the champion).
  void PlayMatch(Side a, Side b, int title) {
    const bool titleMatch = title >= 0;
    const bool draw = rng_.Percent(8);
    // A reigning champion wins 60 percent of the time. With a vacant title both sides are
    // contenders and have even chances.
    const bool aWins = rng_.Percent(titleMatch && !a_.holders[title].people.empty() ? 60 : 50);
    const Side& winner = aWins ? a : b;
    const Side& loser = aWins ? b : a;
    // Drawn once and used twice, for the sentence and for the title rule below, so the text and
    // the change of holder cannot contradict each other.
    const Finish finish = PickFinish(a.people.size() == 1);
    std::vector<std::string> lines;
    // Title matches never use the short time form.
    AddWrapped(lines, draw ? DrawSentence(a, b, !titleMatch)
                           : WinSentence(winner, loser, finish, !titleMatch));
    Score(a, draw ? 2 : aWins ? 1 : 0);
    Score(b, draw ? 2 : aWins ? 0 : 1);
    // A draw for a vacant title leaves it vacant and adds no note, since there is nobody to name.
    if (titleMatch && !(draw && a_.holders[title].people.empty())) {
      TitleHolder& holder = a_.holders[title];
      const bool vacant = holder.people.empty();
      // A vacant title goes to the winner by any finish. A held one passes on only if the
      // challenger wins by something other than disqualification or countout; after those the
      // champion keeps the title, although Score has recorded a loss.
      const bool changes =
          vacant || (!draw && !aWins && finish != Finish::Dq && finish != Finish::Countout);
      // Refers to a or b, which are this method's own copies, so writing to the holder below
      // cannot disturb it.
      const Side& newHolder = vacant ? winner : changes ? b : a;
      const std::string note = std::string("(").append(HolderText(newHolder)) +
                               (changes ? " won the " : " retained the ") + w_.titles[title].name +
                               ".)";
      lines.push_back("");
      AddWrapped(lines, note);
      holder.people = newHolder.people;
      holder.team = newHolder.team;
    } else if (rng_.Percent(25)) {
      lines.push_back("");
      lines.push_back("Match rating: " + std::to_string(rng_.Between(20, 98)) + "%");
    }
    Add(titleMatch && rng_.Percent(50) ? w_.titles[title].name + " Match" : Header(a.people.size()),
        std::move(lines));
  }

  void OrdinaryMatch(int size, int title) {
    const int gender = rng_.Percent(15) ? 1 : 0;
    Side a, b;
    if (!PickSide(size, gender, false, a) || !PickSide(size, gender, false, b)) return;
    PlayMatch(a, b, title);
  }

  void TitleMatch(int t) {
    const TitleInfo& title = w_.titles[t];
    const int gender = title.competitorGender;
    TitleHolder& holder = a_.holders[t];
    Side champion, challenger;
    if (!holder.people.empty()) {
      // One holder who is inactive or already used is enough to call off the defense; a team title
      // is not defended by half the team.
      for (int p : holder.people)
        if (!Free(p)) return;
      champion.people = holder.people;
      champion.team = holder.team;
      // Marked before the challenger is picked, or a champion could be drawn as his own opponent.
      Use(champion.people);
    } else if (!PickSide(title.matchType, gender, true, champion)) {
      return;
    }
    if (!PickSide(title.matchType, gender, true, challenger)) return;
    PlayMatch(champion, challenger, t);
  }

  void MultiMatch() {
    const int r = rng_.Below(100);
    const int gender = rng_.Percent(15) ? 1 : 0;
    // Of each hundred, 25 are Triangle, 25 Four Corners, 10 Royal Rumble, 10 Battle Royal, 27
    // Elimination and the last 3 the tag result below.
    if (r < 50) return Corners(r < 25 ? 3 : 4, gender);
    if (r < 70) return Royal(gender, r < 60);
    if (r < 97) return EliminationMatch(gender, "Elimination Match");
    // "Elimination" without "Elimination Match": told as an ordinary tag result.
    Side a, b;
    if (!PickSide(2, gender, false, a) || !PickSide(2, gender, false, b)) return;
    std::vector<std::string> lines;
    AddWrapped(lines, WinSentence(a, b, Finish::WithMove, false));
    Add("Elimination Tag Challenge", std::move(lines));
  }

  // When it fails, the people found so far stay marked as used, though no segment comes of them.
  bool PickPeople(int n, int gender, std::vector<int>& out) {
    out.clear();
    for (int i = 0; i < n; ++i) {
      const int p = PickPerson(gender, false);
      if (p < 0) return false;
      out.push_back(p);
    }
    return true;
  }
  std::string EliminationLine(int by, int out) {
    const std::string t = " (" + Time(false) + ")";
    switch (rng_.Below(5)) {
      case 0:
        return "  x " + Short(by) + " defeated " + Short(out) + " via the " + rng_.Pick(w_.moves) +
               t;
      case 1:
        return "  x " + Short(by) + " beat " + Short(out) + " by countout" + t;
      case 2:
        return "  x " + Short(by) + " defeated " + Short(out) + " after the " +
               rng_.Pick(w_.moves) + t;
      case 3:
        return "  x " + Short(by) + " beat " + Short(out) + " by disqualification" + t;
      default:
        return "  x " + Short(by) + " defeated " + Short(out) + t;
    }
  }

  // Triangle (3) and Four Corners (4): told as eliminations ("  x " lines) or in one sentence.
  void Corners(int n, int gender) {
    std::vector<int> people;
    if (!PickPeople(n, gender, people)) return;
    const std::string header = n == 3 ? "Triangle Match" : "Four Corners Match";
    std::vector<std::string> lines;
    // The order of people is already random, so the first one can serve as the winner.
    const int winner = people[0];
    std::vector<std::string> losers;
    for (std::size_t i = 1; i < people.size(); ++i) losers.push_back(Shown(people[i], true));
    if (rng_.Percent(60)) {
      AddWrapped(lines, Shown(winner, true) + " defeated " + JoinNames(losers) + ":");
      std::vector<int> left = people;
      while (left.size() > 1) {
        // Index 0, the winner, is never drawn: with three left this gives 1 or 2. The list
        // therefore shrinks to exactly the person the opening sentence declared the winner.
        const int out = 1 + rng_.Below(static_cast<int>(left.size()) - 1);
        int by = rng_.Below(static_cast<int>(left.size()));
        // Nobody can eliminate himself; on a clash the winner gets the credit, and index 0 always
        // differs from out.
        if (by == out) by = 0;
        lines.push_back(EliminationLine(left[by], left[out]));
        left.erase(left.begin() + out);
      }
    } else {
      // The first loser takes the fall and the rest are only mentioned. There are at least two
      // losers, so this list is never empty.
      std::vector<std::string> others(losers.begin() + 1, losers.end());
      AddWrapped(lines, Shown(winner, true) + " pinned " + losers[0] + " in " + Time(false) +
                            " to win a match also involving " + JoinNames(others) + ".");
    }
    Add(header, std::move(lines));
  }

  void Royal(int gender, bool rumble) {
    std::vector<int> people;
    const int n = rumble ? rng_.Between(8, 20) : rng_.Between(6, 12);
    // Needs up to 20 free people of one gender; if they cannot be found, the whole match is
    // dropped.
    if (!PickPeople(n, gender, people)) return;
    std::vector<std::string> lines;
    std::vector<std::string> losers;
    for (std::size_t i = 1; i < people.size(); ++i) losers.push_back(P(people[i]).cardName);
    if (rumble)
      AddWrapped(lines, Shown(people[0], true) + " won a Royal Rumble in " + Time(false) + ".");
    else
      AddWrapped(lines, Shown(people[0], true) + " defeated " + JoinNames(losers) + ":");
    std::vector<int> left = people;
    while (left.size() > 1) {
      // Works as in Corners: the first person is never thrown out and so is the last one left.
      const int out = 1 + rng_.Below(static_cast<int>(left.size()) - 1);
      int by = rng_.Below(static_cast<int>(left.size()));
      if (by == out) by = 0;
      lines.push_back("  x " + Short(left[by]) + " threw out " + Short(left[out]) + " (" +
                      Time(false) + ")");
      left.erase(left.begin() + out);
    }
    Add(rumble ? "Royal Rumble" : "Battle Royal", std::move(lines));
  }

  void EliminationMatch(int gender, const std::string& header) {
    const int size = rng_.Between(3, 4);
    Side a, b;
    if (!PickSide(size, gender, false, a) || !PickSide(size, gender, false, b)) return;
    std::vector<std::string> an, bn;
    for (int p : a.people) an.push_back(P(p).cardName);
    for (int p : b.people) bn.push_back(P(p).cardName);
    std::vector<std::string> lines;
    AddWrapped(lines, JoinNames(an) + " defeated " + JoinNames(bn) + ":");
    std::vector<int> left = a.people, right = b.people;
    // Side a has been announced as the winner and must keep at least one member. Both branches
    // that remove someone from it require two or more, so only the other side can run empty.
    while (!right.empty()) {
      const int i = rng_.Below(static_cast<int>(left.size()));
      const int j = rng_.Below(static_cast<int>(right.size()));
      // Requiring two on the right as well leaves the last opponent to be eliminated by a
      // surviving member of side a.
      if (left.size() >= 2 && right.size() >= 2 && rng_.Percent(10)) {
        lines.push_back("  x " + Short(left[i]) + " and " + Short(right[j]) +
                        " were eliminated in a double pin (" + Time(false) + ")");
        left.erase(left.begin() + i);
        right.erase(right.begin() + j);
      } else if (left.size() >= 2 && rng_.Percent(30)) {
        lines.push_back(EliminationLine(right[j], left[i]));
        left.erase(left.begin() + i);
      } else {
        lines.push_back(EliminationLine(left[i], right[j]));
        right.erase(right.begin() + j);
      }
    }
    Add(header, std::move(lines));
  }

  void Interview() {
    const int gender = rng_.Percent(20) ? 1 : 0;
    const int a = PickPerson(gender, false);
    // A second pick that fails still leaves the first person used. Those interviewed do not
    // wrestle later on the same card.
    const int b = PickPerson(gender, false);
    if (a < 0 || b < 0) return;
    std::vector<std::string> lines;
    AddWrapped(lines, Shown(a, true) + " talked about " + P(b).cardName +
                          " and promised to settle their feud in front of the whole arena.");
    // Reads like a result, with a fixed time in it, but no points are scored for it.
    if (rng_.Percent(30))
      AddWrapped(lines, "The fans were reminded that " + P(a).cardName + " pinned " +
                            P(b).cardName + " in 0:04:12 the last time they met.");
    Add(rng_.Percent(30) ? "Backstage Interview" : "Interview", std::move(lines));
  }

  void Announcement() {
    const int p = PickPerson(rng_.Percent(20) ? 1 : 0, false);
    if (p < 0) return;
    Add("Announcement", {P(p).cardName + " has signed a new contract with the federation."});
  }

  // Expects a title that has a holder, which Make checks before the call.
  void Vacate(int t) {
    Side side;
    side.people = a_.holders[t].people;
    side.team = a_.holders[t].team;
    std::vector<std::string> lines;
    AddWrapped(lines, "The " + w_.titles[t].name + " has been declared vacant.");
    lines.push_back("");
    AddWrapped(lines, std::string("(").append(HolderText(side)) + " vacated the " +
                          w_.titles[t].name + ".)");
    Add("Announcement", std::move(lines));
    // Cleared only after the note has been worded from the copy. Retiring the title keeps it out
    // of later defenses, so it stays vacant to the end of the archive.
    a_.holders[t] = TitleHolder{};
    retired_[t] = true;
  }

  void Bye() {
    const int p = PickPerson(0, false);
    if (p < 0) return;
    Add("Tournament Match", {P(p).cardName + " advances to the next round with a [BYE]."});
  }

  // The maker keeps references, so all three objects must outlive it.
  Rng& rng_;
  const World& w_;
  Archive& a_;
  // For each person, the last card he appeared on. Comparing it with card_ frees everybody for a
  // new card without a reset.
  std::vector<int> usedOn_;
  // Indexes into people or teams, kept separately for each gender.
  std::vector<int> all_[2], hired_[2], teamsOf_[2];
  std::vector<bool> retired_;
  std::vector<Segment> segments_;
  int card_ = 0;
};

}  // namespace

PointsRecord& PointsFile::For(const std::string& text) {
  // An existing key is left as it is. A new one is given the current size, which is the index its
  // record gets from the push below; the two steps must stay together. The returned reference
  // holds only until another record is added.
  const auto [it, added] = byText.emplace(text, static_cast<int>(records.size()));
  if (added) records.push_back({text});
  return records[static_cast<std::size_t>(it->second)];
}

// Returns at least one line: an empty input gives one empty line.
std::vector<std::string> Wrap(const std::string& input, Rng& rng) {
  std::vector<std::string> lines;
  std::string_view text(input);
  while (text.size() > kWidth) {
    // A word cut at the 80th character, as long as no line then starts or ends with a sentence
    // mark and no time is cut in two.
    const std::size_t wordStart = text.rfind(' ', kWidth - 1);
    const std::size_t wordEnd = text.find(' ', kWidth);
    const std::string_view word =
        text.substr(wordStart == std::string_view::npos ? 0 : wordStart + 1,
                    (wordEnd == std::string_view::npos ? text.size() : wordEnd) -
                        (wordStart == std::string_view::npos ? 0 : wordStart + 1));
    // Both characters at the edge must belong to the same word. A word holding a colon or a period
    // is kept whole if there is a blank to break at.
    const bool cuttable = text[kWidth - 1] != ' ' && text[kWidth] != ' ' &&
                          word.find_first_of(":.") == std::string_view::npos;
    // Without a blank after the first character there is no place to break, so the text is cut at
    // 80 whatever it holds. Breaking at a blank in position 0 would only yield an empty line.
    if ((cuttable && rng.Percent(30)) || wordStart == std::string_view::npos || wordStart == 0) {
      lines.emplace_back(text.substr(0, kWidth));
      text.remove_prefix(kWidth);
    } else {
      lines.emplace_back(text.substr(0, wordStart));
      // The blank itself is dropped. With the last blank at 74 the line has 74 characters and the
      // next starts at 75. Such lines have at most 79 characters, while a cut line has exactly 80
      // and loses nothing.
      text.remove_prefix(wordStart + 1);
    }
  }
  lines.emplace_back(text);
  return lines;
}

Archive BuildArchive(Rng& rng, const World& world) {
  Archive archive;
  archive.cards.reserve(static_cast<std::size_t>(world.cards));
  CardMaker maker(rng, world, archive);
  // Must run before the loop below, which looks for names that no singles match has entered in the
  // points file.
  for (int c = 0; c < world.cards; ++c) maker.Make(c);
  // Roster wrestlers who never had a singles match still have a record in the game's file.
  for (int p : world.roster)
    if (!archive.singles.byText.count(world.people[p].name) && rng.Percent(50))
      archive.singles.For(world.people[p].name);
  return archive;
}

}  // namespace kav::gamegen
