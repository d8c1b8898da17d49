#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "database/card_archive.h"
#include "ratings/name_mention.h"
#include "ratings/rank_contenders.h"
#include "support/card_archive_builder.h"
#include "support/ratings_world.h"

namespace kav::ratings {
namespace {

using database::ReadSegmentAt;
using kav::testing::CardText;
using kav::testing::RatingsWorld;
using kav::testing::SegmentText;
using kav::testing::WriteCardArchive;

// (k, j) -> the points that entry j won against entry k.
using Cells = std::map<std::pair<int, int>, int>;

Cells NonZeroCells(const database::ContenderTable& table) {
  Cells cells;
  for (int k = 0; k <= table.count; ++k) {
    for (int j = 0; j <= table.count; ++j) {
      const int v = table.headToHead[k * (database::ContenderTable::kCapacity + 1) + j];
      if (v != 0) cells[{k, j}] = v;
    }
  }
  return cells;
}

// The singles world of most cases: Adam Apple holds the World Title (entry 0); Bert Brown,
// Carl Cole and Dave Dune are contenders 1, 2 and 3. Short names are the last words.
struct Singles : RatingsWorld {
  int title = 0;
  explicit Singles(int matchType = 1, std::string_view holder = "Adam Apple") {
    for (const char* n : {"Adam Apple", "Bert Brown", "Carl Cole", "Dave Dune"})
      AddWrestler({.name = n});
    title = AddTitle(holder, "World Title", matchType);
    SetContenders(title, {"Bert Brown", "Carl Cole", "Dave Dune"});
  }
  std::vector<std::string> Rank(const std::vector<CardText>& cards) {
    WriteCardArchive(dir, cards);
    return RankContenders(fs, db, title, state);
  }
  Cells Score(const std::string& header, const std::vector<std::string>& lines) {
    Rank({{{header, lines}}});
    return NonZeroCells(db.titles[title].contenders);
  }
};

struct PointsCase {
  std::string header;
  std::vector<std::string> lines;
  Cells cells;
};

TEST(RankContendersPoints, EveryFinishAndTheChampionsWeight) {
  const std::vector<PointsCase> cases = {
      // plain: 3 between contenders, 6 against the champion
      {"Singles",
       {"Bert Brown pinned Carl Cole in the middle of the ring."},
       {{{2, 1}, 3}, {{1, 2}, -3}}},
      {"Singles", {"Dave Dune beat Adam Apple in a short match."}, {{{0, 3}, 6}, {{3, 0}, -6}}},
      // disqualification or countout: 2 and 4
      {"Singles",
       {"Bert Brown defeated Carl Cole by disqualification after a low blow."},
       {{{2, 1}, 2}, {{1, 2}, -2}}},
      {"Singles",
       {"Carl Cole defeated Adam Apple by countout in a wild brawl."},
       {{{0, 2}, 4}, {{2, 0}, -4}}},
      // a move or a submission: 4 and 8, also over a disqualification
      {"Singles",
       {"Adam Apple pinned Bert Brown with the Apple Pie."},
       {{{1, 0}, 8}, {{0, 1}, -8}}},
      {"Singles",
       {"Dave Dune made Bert Brown submit to the Dune Lock."},
       {{{1, 3}, 4}, {{3, 1}, -4}}},
      {"Singles",
       {"Bert Brown defeated Carl Cole by disqualification after hitting him with the chair."},
       {{{2, 1}, 4}, {{1, 2}, -4}}},
      // draws: 1 each, also with the champion
      {"Singles", {"Bert Brown and Adam Apple battled to a draw."}, {{{0, 1}, 1}, {{1, 0}, 1}}},
      {"Singles", {"Carl Cole and Dave Dune drew in a long match."}, {{{3, 2}, 1}, {{2, 3}, 1}}},
      // the verb priority is pinned, defeated, made, beat, whatever comes first in the text
      {"Singles",
       {"Dave Dune beat Bert Brown and pinned Carl Cole in the end."},
       {{{2, 3}, 3}, {{2, 1}, 3}, {{3, 2}, -3}, {{1, 2}, -3}}},
      // the result sentence runs over wrapped lines; the segment's other lines do not count
      {"Singles",
       {"Bert Brown pinned", "Carl Cole in the ring.", "Dave Dune pinned Adam Apple in a rematch."},
       {{{2, 1}, 3}, {{1, 2}, -3}}},
      // names that fail the grammar around them are not found
      {"Singles", {"Bert Brown pinned Carl Cole."}, {}},                // only "." after the name
      {"Singles", {"(Bert Brown pinned Carl Cole in a rematch."}, {}},  // a name at position 2
      // only the first occurrence counts, even when it fails the grammar
      {"Singles",
       {"Bert Browning and Carl Cole defeated Bert Brown and Dave Dune in a match."},
       {{{3, 2}, 3}, {{2, 3}, -3}}},
      // the first "Brown" of the line is another wrestler's: Bert Brown is the second
      {"Singles",
       {"Tom Brown, Bert Brown pinned Carl Cole in the ring."},
       {{{2, 1}, 3}, {{1, 2}, -3}}},
      // byes and interviews score nothing
      {"Singles", {"Bert Brown pinned Carl Cole in a rematch [BYE]."}, {}},
      {"Interview", {"Bert Brown pinned Carl Cole in a rematch."}, {}},
      {"Announcement", {"Bert Brown pinned Carl Cole in a rematch."}, {}},
      // an unterminated sentence is empty
      {"Singles", {"Bert Brown pinned Carl Cole in a rematch"}, {}},
  };
  for (const PointsCase& c : cases) {
    Singles w;
    EXPECT_EQ(w.Score(c.header, c.lines), c.cells) << c.header << ": " << c.lines[0];
  }
}

TEST(RankContendersPoints, NamesSplitOverDirectlyJoinedLines) {
  // Lines of exactly 80 characters are joined without a blank: here no line holds a whole
  // name, yet the sentence reads "Bert Brown pinned Carl Cole in the ring."
  const std::string first = "Bert" + std::string(73, ' ') + "Bro";
  const std::string second = "wn" + std::string(69, ' ') + "pinned Ca";
  ASSERT_EQ(first.size(), 80u);
  ASSERT_EQ(second.size(), 80u);
  Singles w;
  EXPECT_EQ(w.Score("Singles", {first, second, "rl Cole in the ring."}),
            (Cells{{{2, 1}, 3}, {{1, 2}, -3}}));
  // The same lines one character short are joined with a blank: no name is found whole.
  Singles shorter;
  EXPECT_EQ(shorter.Score("Singles", {first.substr(1), second.substr(1), "rl Cole in the ring."}),
            Cells{});
}

// A table of the most contenders a title keeps: the entries a sentence may name are told apart
// by their place in the table, and those past the first 64 must be found like the others, alone,
// beside one of the first 64, and where a line of one word lets the sentence name any entry.
TEST(RankContendersPoints, EveryPlaceOfAFullTable) {
  auto name = [](int j) {
    return std::string("Man") + static_cast<char>('A' + j / 26) + static_cast<char>('a' + j % 26) +
           " Rival";
  };
  const std::string oneWord(80, 'y');
  struct Case {
    int winner, loser;
    bool throughOneWord;  // the sentence's lines join a line of one word directly
  };
  const std::vector<Case> cases = {{63, 64, false}, {64, 63, false}, {65, 100, false},
                                   {100, 1, false}, {0, 100, false}, {64, 100, true},
                                   {2, 99, true}};
  for (const Case& c : cases) {
    Singles w;
    database::ContenderTable& table = w.db.titles[w.title].contenders;
    table.count = database::ContenderTable::kCapacity;
    for (int j = 0; j <= table.count; ++j) table.entries[j].name = w.Name(name(j));
    std::string sentence = name(c.winner) + " pinned " + name(c.loser) + " in the ring";
    std::vector<std::string> lines = {sentence + "."};
    if (c.throughOneWord) {
      sentence.resize(80, ' ');  // its last character is no blank, so it joins the word
      sentence.back() = 'x';
      lines = {sentence, oneWord, "z."};
    }
    const int points = c.winner == 0 || c.loser == 0 ? 6 : 3;
    EXPECT_EQ(w.Score("Singles", lines),
              (Cells{{{c.loser, c.winner}, points}, {{c.winner, c.loser}, -points}}))
        << c.winner << " over " << c.loser << (c.throughOneWord ? " through a word" : "");
  }
}

// The ranking reads in full only the segments it chooses; with a contender named by blanks only
// it reads every segment. On random segments, whose names lie split over lines of every kind
// (blanks and line ends between their words, lines of exactly 80 characters joined directly),
// under every kind of header, both rankings give the same points and the same logs.
TEST(RankContendersPoints, TheChosenSegmentsScoreAsAllSegments) {
  std::mt19937 random(11);
  const std::vector<std::string> words = {
      "Bert Brown", "Carl Cole", "Dave Dune", "Adam Apple", "Jim Brown", "Bert Cole",
      "Browns",     "pinned",    "defeated",  "and",        "beat",      "drew",
      "with",       "in",        "x",         "(",          "Cole,",     "Brown."};
  const std::vector<std::string> headers = {"Singles",      "Royal Rumble",      "Interview",
                                            "Four Corners", "Elimination Match", "Tag Team"};
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  // Blanks, and line ends with blanks around them (\n marks a line end).
  auto between = [&]() -> std::string {
    const char* const kinds[] = {" ", " ", " ", "  ", "\n", " \n  ", "\n\n"};
    return kinds[random() % 7];
  };
  std::vector<CardText> cards(12);
  for (CardText& card : cards) {
    for (int segment = 0; segment < 25; ++segment) {
      std::string text;
      const int count = 3 + static_cast<int>(random() % 8);
      for (int w = 0; w < count; ++w) {
        if (w > 0) text += between();
        std::string word = pick(words);
        for (char& c : word)  // a name's own blank may be any of them too
          if (c == ' ' && random() % 2 == 0) c = '\t';
        for (std::size_t at; (at = word.find('\t')) != std::string::npos;)
          word.replace(at, 1, between());
        text += word;
      }
      text += random() % 4 == 0 ? "" : ".";
      std::vector<std::string> lines;
      if (random() % 4 == 0) {  // lines of 80 characters, the sentence's words cut anywhere
        std::erase(text, '\n');
        text = std::string(random() % 60, ' ') + text;
        for (std::size_t at = 0; at < text.size(); at += 80) lines.push_back(text.substr(at, 80));
      } else {
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
          lines.push_back(text.substr(start, end - start));
        lines.push_back(text.substr(start));
      }
      for (const char* more : {"", "  x Brown beat Cole", "(Bert Brown won the World Title.)"})
        if (random() % 3 == 0) lines.push_back(more);
      // A note, wrapped as the game wraps it where it is too long: after a blank, or after
      // exactly 80 characters inside a word.
      if (random() % 3 == 0) {
        const std::string note =
            "(" + std::string(50 + random() % 40, 'B') + " won the World Title.)";
        lines.emplace_back();
        if (note.size() <= 80) {
          lines.push_back(note);
        } else if (random() % 2 == 0) {
          lines.push_back(note.substr(0, 80));
          lines.push_back(note.substr(80));
        } else {
          const std::size_t blank = note.rfind(' ', 80);
          lines.push_back(note.substr(0, blank));
          lines.push_back(note.substr(blank + 1));
        }
      }
      card.push_back({pick(headers), lines});
    }
  }
  Singles chosen;
  chosen.Rank(cards);
  Singles all;
  all.SetContenders(all.title, {"Bert Brown", "Carl Cole", "Dave Dune", "  "});
  all.Rank(cards);
  const Cells scored = NonZeroCells(chosen.db.titles[chosen.title].contenders);
  EXPECT_FALSE(scored.empty());
  EXPECT_EQ(NonZeroCells(all.db.titles[all.title].contenders), scored);
  for (const char* log : {"log.txt", "log2.txt", "log0.log", "log1.log", "log2.log", "log3.log"})
    EXPECT_EQ(chosen.Read(log), all.Read(log)) << log;
  const auto& matches = chosen.db.titles[chosen.title].matches;
  const auto& allMatches = all.db.titles[all.title].matches;
  EXPECT_GT(matches.size(), 20u);
  ASSERT_EQ(matches.size(), allMatches.size());
  for (std::size_t m = 0; m < matches.size(); ++m)
    EXPECT_EQ(matches[m].position, allMatches[m].position) << m;
}

// The ranking reads in full only the segments whose lines hold what could count (a name's
// longest run, then all of its runs); each of these mentions lies split over lines in the file
// and must still be read: the one mention of Bert Brown is followed by a single character, so
// reading it is seen in log2.txt.
TEST(RankContendersPoints, MentionsSplitOverLinesAreStillRead) {
  auto padded = [](std::string_view left, std::string_view right) {
    return std::string(left) + std::string(80 - left.size() - right.size(), ' ') +
           std::string(right);
  };
  const std::vector<std::vector<std::string>> cases = {
      // the longest run ("Brown") split by a direct join
      {padded("Xavier Xeno pinned", "Bert Br"), "own."},
      // the longest run whole, the shorter one ("Bert") split by a direct join
      {padded("Xavier Xeno pinned", "Be"), "rt Brown."},
      // joined with a blank, the blanks around the line end dropped
      {"Xavier Xeno pinned Bert   ", "   Brown."},
      // through a line of 80 characters without a blank
      {padded("Xavier Xeno pinned", "Bert Brown" + std::string(2, 'x')).substr(0, 80),
       std::string(80, 'x'), "."},
  };
  for (const auto& lines : cases) {
    Singles w;
    EXPECT_EQ(w.Score("Singles", lines), Cells{}) << lines[0];
    EXPECT_NE(w.Read("log2.txt").find("Not recognized: Xavier Xeno pinned Bert Brown"),
              std::string::npos)
        << lines[0];
  }
  // Scored across a direct join, the other name whole.
  Singles w;
  EXPECT_EQ(w.Score("Singles", {padded("Carl Cole pinned", "Be"), "rt Brown with the Hammer."}),
            (Cells{{{1, 2}, 4}, {{2, 1}, -4}}));
  // A contender named by blanks only has no run to look for: every segment is read in full, and
  // the others are scored as before.
  Singles blank;
  blank.SetContenders(blank.title, {"Bert Brown", "Carl Cole", "  "});
  EXPECT_EQ(blank.Score("Singles", {padded("Carl Cole pinned", "Be"), "rt Brown with the Hammer."}),
            (Cells{{{1, 2}, 4}, {{2, 1}, -4}}));
  // The first Brown of the lines is another wrestler's, the second Bert Brown's, over a line end
  // and a run of blanks.
  Singles later;
  EXPECT_EQ(later.Score("Singles", {"Jim Brown watched Carl Cole pin Bert", "   Brown."}), Cells{});
  EXPECT_NE(later.Read("log2.txt").find("Found before: pin"), std::string::npos);
  // Brown without Bert, and a short name outside eliminations: nothing is read, nothing logged.
  Singles none;
  EXPECT_EQ(none.Score("Singles", {"Xavier Xeno pinned Jim Brown in the ring.", "Cole watched."}),
            Cells{});
  EXPECT_EQ(none.Read("log2.txt"), "");
}

TEST(RankContendersPoints, SidesOfTheVerbAndFlagsLines) {
  Singles w;
  const Cells cells = w.Score(
      "Tag Team", {"Bert Brown and Carl Cole defeated Dave Dune and Adam Apple in a tag match."});
  const Cells expected = {{{3, 1}, 3},  {{0, 1}, 6},  {{3, 2}, 3},  {{0, 2}, 6},
                          {{1, 3}, -3}, {{2, 3}, -3}, {{1, 0}, -6}, {{2, 0}, -6}};
  EXPECT_EQ(cells, expected);
  // Partners stand on the same side of the verb: each ordered pair of them writes a flags line.
  const std::vector<std::string> expectedLog = {"flags:  49 35 25", "flags:  1 16 25",
                                                "flags:  16 1 25", "flags:  35 49 25"};
  EXPECT_EQ(w.ReadLines("log.txt"), expectedLog);
}

TEST(RankContendersPoints, WhenClauseDecidesOnSinglesTitlesOnly) {
  const std::vector<std::string> lines = {
      "Bert Brown and Carl Cole defeated Dave Dune and Adam Apple when Brown pinned Dune with a "
      "roll-up."};
  {
    Singles singles;
    EXPECT_EQ(singles.Score("Tag Team", lines), (Cells{{{3, 1}, 3}, {{1, 3}, -3}}));
  }
  {
    Singles tag(2);
    EXPECT_EQ(tag.Score("Tag Team", lines), (Cells{{{3, 1}, 3},
                                                   {{0, 1}, 6},
                                                   {{3, 2}, 3},
                                                   {{0, 2}, 6},
                                                   {{1, 3}, -3},
                                                   {{2, 3}, -3},
                                                   {{1, 0}, -6},
                                                   {{2, 0}, -6}}));
  }
  {
    // " passed out " keeps the sentence whole, so the full names decide.
    Singles singles;
    EXPECT_EQ(singles.Score("Singles", {"Bert Brown defeated Carl Cole when Cole passed out in the "
                                        "sleeper."}),
              (Cells{{{2, 1}, 3}, {{1, 2}, -3}}));
  }
}

TEST(RankContendersPoints, TeamsAreFoundByTheirMembersInEitherOrder) {
  RatingsWorld w;
  for (const char* n : {"Adam Apple", "Bert Brown", "Carl Cole", "Dave Dune"})
    w.AddWrestler({.name = n});
  const int t = w.AddTitle("vacant", "Tag Titles", 2);
  w.SetContenders(t, {"Bert Brown and Carl Cole", "The Squad (Dave Dune and Adam Apple)"});
  WriteCardArchive(w.dir, {{{"Tag Team",
                             {"Carl Cole and Bert Brown defeated Adam Apple and Dave Dune in a "
                              "tag match."}}}});
  const std::vector<std::string> lines = RankContenders(w.fs, w.db, t, w.state);
  // No champion weight for a vacant title: 3, not 6.
  EXPECT_EQ(NonZeroCells(w.db.titles[t].contenders), (Cells{{{2, 1}, 3}, {{1, 2}, -3}}));
  EXPECT_EQ(lines, (std::vector<std::string>{"Bert Brown and Carl Cole (+3)",
                                             "The Squad (Dave Dune and Adam Apple) (-3)"}));
}

TEST(RankContendersPoints, NotHandledSentences) {
  Singles w;
  w.Score("Singles", {"Bert Brown and Carl Cole in a no contest."});
  EXPECT_EQ(
      w.ReadLines("log.txt"),
      (std::vector<std::string>{"Not handled: Bert Brown and Carl Cole in a no contest.", ""}));
}

TEST(RankContendersPoints, EliminationLines) {
  const std::vector<std::string> rumble = {
      "Bert Brown won the Royal Rumble.",    "Brown threw out Cole",
      "Cole defeated Dune by countout",      "Apple, Brown and Cole collided",
      "Dune and Cole had a double pin here", "Apple beat Dune via the Apple Drop",
      "Cole and Dune fell out together",
      "Brown and Cole threw out nobody",  // same side of the verb: passed over silently
  };
  Singles w;
  EXPECT_EQ(w.Score("Royal Rumble", rumble),
            (Cells{{{2, 1}, 2},       // Brown threw out Cole: 2
                   {{1, 2}, -2 + 0},  //
                   {{3, 2}, 2 + 1},   // Cole defeated Dune by countout, then a draw
                   {{2, 3}, -2 + 1},  //
                   {{3, 0}, 8},       // the champion, via the move: 2 x 4
                   {{0, 3}, -8}}));
  EXPECT_EQ(w.ReadLines("log.txt"),
            (std::vector<std::string>{"Apple, Brown and Cole collided",
                                      "Not handled: Bert Brown won the Royal Rumble.", ""}));
  // A stage-two log entry holds the sentence and the elimination line.
  EXPECT_EQ(
      w.ReadLines("log1.log"),
      (std::vector<std::string>{"Logging 2 points for Bert Brown against Carl Cole for:",
                                "Bert Brown won the Royal Rumble.", "Brown threw out Cole", ""}));
}

TEST(RankContendersPoints, WhichHeadersRunWhichStage) {
  const std::vector<std::string> told = {"Bert Brown defeated Carl Cole in a match.",
                                         "  x Brown beat Dune"};
  const std::vector<std::string> plain = {"Bert Brown defeated Carl Cole in a match.",
                                          "Brown beat Dune"};
  const Cells sentence = {{{2, 1}, 3}, {{1, 2}, -3}};
  const Cells line = {{{3, 1}, 3}, {{1, 3}, -3}};
  const Cells both = {{{2, 1}, 3}, {{1, 2}, -3}, {{3, 1}, 3}, {{1, 3}, -3}};
  const std::vector<PointsCase> cases = {
      {"Four Corners", told, line},    // told as eliminations: stage two only
      {"Triangle Match", told, line},  //
      {"Four Corners", plain, both},   // both stages
      {"Elimination Match", plain, line}, {"Elimination", plain, {}},  // neither stage
      {"Singles", told, sentence},
  };
  for (const PointsCase& c : cases) {
    Singles w;
    EXPECT_EQ(w.Score(c.header, c.lines), c.cells) << c.header;
  }
}

TEST(RankContendersLogs, EachAwardIsExplainedInTheLogOfItsEntry) {
  Singles w;
  w.dir.Write("log0.log", "old\r\n");
  const std::vector<std::string> lines = {"Adam Apple pinned Bert Brown with the Apple Pie.", "",
                                          "(Adam Apple retained the World Title.)"};
  w.Score("Singles", lines);
  EXPECT_EQ(w.Read("log0.log"),
            "Logging 8 points for Adam Apple against Bert Brown for:\r\n"
            "Adam Apple pinned Bert Brown with the Apple Pie.\r\n\r\n"
            "(Adam Apple retained the World Title.)\r\n\r\n");
  EXPECT_EQ(w.Read("log1.log"),
            "Logging -8 points for Bert Brown against Adam Apple for:\r\n"
            "Adam Apple pinned Bert Brown with the Apple Pie.\r\n\r\n"
            "(Adam Apple retained the World Title.)\r\n\r\n");
  w.Score("Singles", {"Bert Brown and Adam Apple battled to a draw."});
  EXPECT_EQ(w.Read("log0.log"),
            "Logging 1 point for Adam Apple against Bert Brown for:\r\n"
            "Bert Brown and Adam Apple battled to a draw.\r\n\r\n");
}

TEST(RankContendersLogs, OldLogsAreDeletedIncludingContender100) {
  // log1.log is an entry's own log, which this ranking writes nothing to.
  Singles w;
  for (const char* f : {"log1.log", "log5.log", "log42.log", "log100.log", "logx.log"})
    w.dir.Write(f, "old");
  w.dir.Write("log.txt", "kept\r\n");
  w.dir.Write("log2.txt", "kept\r\n");
  w.dir.Write("log1000.log", "kept");
  w.Rank({});
  for (const char* f : {"log1.log", "log5.log", "log42.log", "log100.log", "logx.log"})
    EXPECT_FALSE(w.dir.Exists(f)) << f;
  EXPECT_EQ(w.Read("log.txt"), "kept\r\n");
  EXPECT_EQ(w.Read("log2.txt"), "kept\r\n");
  EXPECT_TRUE(w.dir.Exists("log1000.log"));
}

TEST(RankContendersList, TotalsOrderAndLines) {
  Singles w;
  // Bert: +4 (Carl) +8 (Adam) = 12; Carl: -4 +1 (draw with Adam) = -3; Dave 0; Adam: +1 -8
  const std::vector<std::string> lines =
      w.Rank({{{"Singles", {"Bert Brown pinned Carl Cole with the Brown Bomb."}}},
              {{"Singles", {"Carl Cole and Adam Apple battled to a draw."}},
               {"Singles", {"Bert Brown pinned Adam Apple with the Brown Bomb."}}}});
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Bert Brown (+12)", "Dave Dune (+0)", "Carl Cole (-3)"}));
  EXPECT_EQ(w.state.contenderOrder, (std::vector<std::int32_t>{0, 1, 3, 2}));
  EXPECT_EQ(w.db.titles[w.title].contenders.entries[0].total, -7);
}

TEST(RankContendersList, NoArchiveGivesZeroTotalsAndNoContendersNoLines) {
  Singles w;
  EXPECT_EQ(w.Rank({}),
            (std::vector<std::string>{"Bert Brown (+0)", "Carl Cole (+0)", "Dave Dune (+0)"}));
  w.SetContenders(w.title, {});
  EXPECT_TRUE(w.Rank({}).empty());
  EXPECT_EQ(w.state.contenderOrder.size(), 1u);
  EXPECT_EQ(ContenderLine("X", -3), "X (-3)");
}

TEST(RankContendersMatches, EverySegmentWhoseNotesNameTheTitle) {
  Singles w;
  std::vector<CardText> cards;
  cards.push_back(
      {{"Singles", {"Adam Apple pinned Bert Brown.", "", "(Adam Apple retained the World Title.)"}},
       {"Interview", {"x", "", "(Adam Apple retained the World Title.)"}},
       {"Singles", {"Bert Brown vs Carl Cole [BYE]", "", "(Adam Apple retained the World Title.)"}},
       // before the note boundary, or without ".)" right after the name: no match
       {"Singles", {"The World Title.) was on the line.", "x", "", "(A won the Tag Title.)"}},
       {"Singles", {"a", "", "(Adam Apple retained the World Title belt.)"}},
       // no note and no empty line: the boundary is 0 and every line counts
       {"Singles", {"(Adam Apple won the World Title.)"}},
       // notes the game wrapped: inside the title's name after a blank, and after exactly 80
       // characters inside a word; each is read whole
       {"Singles", {"x", "", "(Adam Apple won the World", "Title.)"}},
       {"Singles", {"x", "", "(" + std::string(67, 'A') + " won the Wor", "ld Title.)"}},
       // a wrapped note before the notes that the note boundary lies in
       {"Singles",
        {"x", "", "(Adam Apple won the World", "Title.)", "(B and", "C won the Tag Title.)",
         "(D retained the Small Title.)"}}});
  // More than 500 matches are all kept: the last ones are truly the last.
  for (int c = 0; c < 40; ++c) {
    CardText card;
    for (int s = 0; s < 15; ++s) card.push_back({"Singles", {"x", "", "(B won the World Title.)"}});
    cards.push_back(card);
  }
  w.Rank(cards);
  const std::vector<database::TitleMatch>& matches = w.db.titles[w.title].matches;
  ASSERT_EQ(matches.size(), 7u + 600u);
  for (const database::TitleMatch& m :
       {matches[0], matches[1], matches[2], matches[3], matches.back()}) {
    const auto segment = ReadSegmentAt(w.fs, m.fileName, m.position);
    ASSERT_TRUE(segment.has_value());
    EXPECT_NE(segment->Line(segment->keptCount).find("World Title.)"), std::string::npos);
  }
  EXPECT_EQ(matches.back().fileName, "cardra.002");
  const auto last = ReadSegmentAt(w.fs, matches.back().fileName, matches.back().position);
  // the last segment of card 41, the latest card
  EXPECT_EQ(last->Line(3), "(B won the World Title.)");
}

struct MentionCase {
  std::string text;
  std::string name;
  bool fits;
  std::vector<std::string> log2;
};

TEST(VerifyNameMentionGrammar, WordsAfterAndBefore) {
  const std::vector<MentionCase> cases = {
      {"Bert Brown pinned Carl", "Bert Brown", true, {}},
      {"Carl pinned Bert Brown", "Bert Brown", true, {}},  // the name ends the text
      {"Carl pinned Bert Brown.", "Bert Brown", false, {"Not recognized: Carl pinned Bert Brown."}},
      {"Carl pinned Bert Brown.x",
       "Bert Brown",
       false,
       {"Not recognized: Carl pinned Bert Brown.x"}},
      {"Carl pinned Bert Brown, Al", "Bert Brown", true, {}},
      {"Team ( Bert Brown) won", "Bert Brown", true, {}},  // "(" before the blank, ")" after
      {"Carl, Bert Brown and Al", "Bert Brown", true, {}},
      {"Bert Brown hit Carl",
       "Bert Brown",
       false,
       {"Found after: 'hit'", "Not recognized: Bert Brown hit Carl"}},
      {"Bert Brown pinnedCarl", "Bert Brown", false, {"Not recognized: Bert Brown pinnedCarl"}},
      {"Bert Browning won", "Bert Brown", false, {"Not recognized: Bert Browning won"}},
      {"xBert Brown pinned Carl", "Bert Brown", false, {"Not recognized: xBert Brown pinned Carl"}},
      {"Al hit Bert Brown with it",
       "Bert Brown",
       false,
       {"Found before: hit", "Not recognized: Al hit Bert Brown with it"}},
      {"Al,Bert Brown with it", "Bert Brown", false, {"Not recognized: Al,Bert Brown with it"}},
      // the word before must itself follow a blank
      {"Al Bert Brown with it", "Bert Brown", false, {"Not recognized: Al Bert Brown with it"}},
      {"and Bert Brown with it", "Bert Brown", false, {"Not recognized: and Bert Brown with it"}},
      {"Al and Bert Brown with it", "Bert Brown", true, {}},
      // both tests are made, so both findings are logged
      {"Al hit Bert Brown as well",
       "Bert Brown",
       false,
       {"Found after: 'as'", "Found before: hit", "Not recognized: Al hit Bert Brown as well"}},
      // an empty word, and one of the size and first letter of a result word
      {"Bert Brown  pinned Carl",
       "Bert Brown",
       false,
       {"Found after: ''", "Not recognized: Bert Brown  pinned Carl"}},
      {"Bert Brown mode Carl",
       "Bert Brown",
       false,
       {"Found after: 'mode'", "Not recognized: Bert Brown mode Carl"}},
  };
  {
    RatingsWorld w;
    for (const char* word : {"defeated", "and", "after", "by", "made", "pinned", "submit", "when",
                             "with", "drew", "won", "in", "via", "passed", "battled", "beat"}) {
      EXPECT_TRUE(VerifyNameMention(w.fs, "Bert Brown " + std::string(word) + " Carl", 10, 1))
          << word;
    }
    for (const char* word : {"pinned", "defeated", "made", "and", "drew", "beat", "when"}) {
      const std::string text = "Al " + std::string(word) + " Bert Brown";
      EXPECT_TRUE(VerifyNameMention(w.fs, text, 10, static_cast<int>(text.size()) - 9)) << word;
    }
    EXPECT_EQ(w.Read("log2.txt"), "");
  }
  for (const MentionCase& c : cases) {
    RatingsWorld w;
    const int position = static_cast<int>(c.text.find(c.name)) + 1;
    EXPECT_EQ(VerifyNameMention(w.fs, c.text, static_cast<int>(c.name.size()), position), c.fits)
        << c.text;
    EXPECT_EQ(w.ReadLines("log2.txt"), c.log2) << c.text;
  }
  // Through one handle of log2.txt, found on the first finding and kept: the same findings in
  // the same order.
  RatingsWorld w;
  platform::FileSystem::LogHandle log2 = nullptr;
  std::vector<std::string> all;
  for (const MentionCase& c : cases) {
    const int position = static_cast<int>(c.text.find(c.name)) + 1;
    EXPECT_EQ(VerifyNameMention(w.fs, log2, c.text, static_cast<int>(c.name.size()), position),
              c.fits)
        << c.text;
    all.insert(all.end(), c.log2.begin(), c.log2.end());
  }
  EXPECT_NE(log2, nullptr);
  EXPECT_EQ(w.ReadLines("log2.txt"), all);
}

}  // namespace
}  // namespace kav::ratings
