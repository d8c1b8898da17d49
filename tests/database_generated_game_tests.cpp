// The sample game generator (kav-gamegen): deterministic, every convention of the card archive
// present, points files that agree with the archive, and a game that loads and saves cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "database/card_archive.h"
#include "database/points_tables.h"
#include "database/roster.h"
#include "database/startup_steps.h"
#include "startup/plugin_files.h"
#include "support/run_plugin.h"
#include "support/temp_game.h"

namespace kav::database {
namespace {

using testing::GameSize;
using testing::TempGame;

// Collects each regular file under the game's root, keyed by its path relative to that root, so
// that two games living in different temporary folders give equal maps when their contents agree.
// Directories themselves leave no entry, so an empty folder would not show as a difference.
std::map<std::string, std::string> AllFiles(const TempGame& game) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(game.Root()))
    if (e.is_regular_file()) {
      const std::string relative = std::filesystem::relative(e.path(), game.Root()).string();
      files[relative] = game.Read(relative);
    }
  return files;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

TEST(SampleGame, TheSameSizeGivesTheSameBytes) {
  // The first two games share all their settings, while the third differs only in its seed.
  const TempGame a({.seed = 4, .wrestlers = 50, .cards = 40});
  const TempGame b({.seed = 4, .wrestlers = 50, .cards = 40});
  const TempGame c({.seed = 5, .wrestlers = 50, .cards = 40});
  ASSERT_TRUE(a.Ok() && b.Ok() && c.Ok());
  const auto files = AllFiles(a);
  for (const char* name : {"data/wrestlrs.dat",      "data/wrestlrs.idx",
                           "data/teams.dat",         "data/wclasses.dat",
                           "game/circdb.dat",        "game/card.ttl",
                           "game/card.pts",          "game/cardt.pts",
                           "game/cards.pts",         "game/kav.cnf",
                           "game/card.cfg",          "game/cardwre.map",
                           "game/details.ttl",       "game/brands.dat",
                           "game/wwcl.dat",          "game/card.inf",
                           "game/cardra.001",        "game/cardra.002",
                           "game/card.ovv",          "game/KAVRNKLT/conf.cnf",
                           "game/KAVCHRNX/conf.cnf", "kav.cnf"})
    EXPECT_TRUE(files.count(name)) << name;
  // Comparing whole maps checks names as well as bytes: a file present in only one of the two
  // games fails here even if the list above does not name it.
  EXPECT_EQ(files, AllFiles(b));
  // A generator that ignored its seed would pass the comparison above, so a different seed has to
  // change at least the singles points.
  EXPECT_NE(files.at("game/card.pts"), c.Read("game/card.pts"));
}

// Every card's T equals the lines that follow it, card by card through the cardra files.
TEST(SampleGame, CardsFollowTheArchiveLayout) {
  // At 30 cards a file, 75 cards fill two files and leave 15 in a third, so both full files and a
  // partly filled one are read.
  const TempGame game({.seed = 2, .wrestlers = 80, .cards = 75});
  ASSERT_TRUE(game.Ok());
  platform::FileSystem fs(game.Game());
  EXPECT_EQ(fs.OpenText("card.inf").ReadInt(), 75);
  int cards = 0;
  for (int file = 1; file <= 3; ++file) {
    // The file is asked for by the number of its first card: 1, 31 and 61.
    platform::TextReader r = fs.OpenText(database::CardFileName(30 * (file - 1) + 1));
    ASSERT_TRUE(r.IsOpen()) << file;
    while (!r.AtEnd()) {
      const int t = r.ReadInt();
      int used = 0;
      // Each segment takes n + 2 lines: its count, the line after it, and the n lines that the
      // count announces. Segments with counts of 3 and 2 use 5 + 4 = 9 lines, so their card must
      // state T = 9. Had it stated 8, the loop would still end at 9 and the check below would
      // fail.
      while (used < t) {
        const int n = r.ReadInt();
        r.ReadLine();
        r.SkipLines(n);
        used += n + 2;
      }
      EXPECT_EQ(used, t);
      ++cards;
    }
  }
  EXPECT_EQ(cards, 75);
  std::string overview;
  fs.ReadAll("card.ovv", overview);
  EXPECT_EQ(std::count(overview.begin(), overview.end(), '\n'), 75);
}

// Works by collecting evidence first and judging afterwards: the walk puts a label in a set for
// each convention it meets, and the list at the end names the labels that must be there. One
// example anywhere in the archive is enough for each, which is why the game is fairly large.
TEST(SampleGame, TheArchiveUsesEveryConventionOfTheResultText) {
  const TempGame game({.seed = 9, .wrestlers = 200, .cards = 150});
  ASSERT_TRUE(game.Ok());
  platform::FileSystem fs(game.Game());
  std::set<std::string> seen;
  // Matches one or two digits, a colon and two digits, with no digit or colon touching either end.
  // "12:34" matches, but "1:12:34" does not, because each possible short time inside it borders on
  // another colon or digit.
  const std::regex shortTime(R"((^|[^:\d])\d{1,2}:\d\d([^:\d]|$))");
  std::vector<std::string> cardNames;
  {
    platform::TextReader map = fs.OpenText("cardwre.map");
    while (!map.AtEnd()) {
      const std::string line = map.ReadLine();
      // The text before the equals sign is the name as cards write it; lines without the sign are
      // passed over.
      if (Contains(line, "=")) cardNames.push_back(line.substr(0, line.find('=')));
    }
  }
  ASSERT_FALSE(cardNames.empty());
  database::CardArchiveReader archive(fs);
  archive.Walk([&](const database::CardSegment& s) {
    const auto note = [&](const char* what) { seen.insert(what); };
    for (const char* kind : {"Interview", "Announcement", "Royal", "Elimination Match",
                             "Four Corners", "Triangle", "Elimination Tag"})
      if (Contains(s.header, kind)) note(kind);
    if (s.lineCount == 0) note("no lines");
    if (s.bye) note("bye");
    const auto lines = s.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      EXPECT_LE(line.size(), 80u) << line;
      // A line of exactly 80 characters counts as continued only when another line follows it; as
      // the last line it may simply happen to be full.
      if (line.size() == 80 && i + 1 < lines.size()) note("80 and continued");
      if (std::regex_search(line, shortTime)) note("m:ss");
      for (const char* part : {"(w/ ",
                               " when ",
                               " passed out ",
                               " with the ",
                               " submit to the ",
                               " disqualification",
                               " countout",
                               " battled to a draw",
                               " drew with ",
                               " a double countout ",
                               " a no contest ",
                               " beat ",
                               " won a",
                               " threw out ",
                               " via the ",
                               " after the ",
                               " double pin ",
                               " won the ",
                               " retained the ",
                               " falls "})
        if (Contains(line, part)) note(part);
      for (const std::string& name : cardNames)
        if (Contains(line, name)) note("card name");
    }
    // The kept count is tested first so that a sentence is only parsed from a segment that has
    // lines. The line just after the sentence then tells the two layouts apart.
    if ((Contains(s.header, "Four Corners") || Contains(s.header, "Triangle")) && s.keptCount > 0) {
      const database::ResultSentenceText sentence = database::ResultSentence(s);
      if (Contains(s.Line(sentence.next), "  x "))
        note("x line after the sentence");
      else
        note("told in one sentence");
    }
    // A boundary of zero means there is none; otherwise the line right after it is the first that
    // can be a note.
    if (s.noteBoundary > 0 && database::IsNoteLine(s.Line(s.noteBoundary + 1))) note("note line");
    // Looks at the last line but one: an opening bracket on a line that is not a note by itself
    // shows a note that runs on to the next line. Requiring two kept lines keeps the line number
    // at 1 or above.
    if (s.keptCount >= 2 && s.Line(s.keptCount - 1).starts_with("(") &&
        !database::IsNoteLine(s.Line(s.keptCount - 1)))
      note("wrapped note");
  });
  // These strings must equal the labels noted above exactly, spaces included. Some noted labels,
  // such as "wrapped note" and " falls ", are left out here and so are not required.
  for (const char* expected : {"Interview",
                               "Announcement",
                               "Royal",
                               "Elimination Match",
                               "Four Corners",
                               "Triangle",
                               "bye",
                               "80 and continued",
                               "m:ss",
                               "(w/ ",
                               " when ",
                               " passed out ",
                               " with the ",
                               " submit to the ",
                               " disqualification",
                               " countout",
                               " battled to a draw",
                               " drew with ",
                               " a double countout ",
                               " beat ",
                               " won a",
                               " threw out ",
                               " via the ",
                               " after the ",
                               " won the ",
                               " retained the ",
                               "card name",
                               "x line after the sentence",
                               "told in one sentence",
                               "note line"})
    EXPECT_TRUE(seen.count(expected)) << expected;
}

// Each counted match (an ordinary match of one, two or three a side) gives one record of each
// side a match: a win and a loss, or a draw each.
TEST(SampleGame, PointsFilesAgreeWithTheArchive) {
  const TempGame game({.seed = 3, .wrestlers = 120, .cards = 90});
  ASSERT_TRUE(game.Ok());
  platform::FileSystem fs(game.Game());
  std::map<std::string, int> titleSize;
  std::vector<std::string> holders;
  {
    platform::TextReader ttl = fs.OpenText("card.ttl");
    for (int t = ttl.ReadInt(); t > 0; --t) {
      holders.push_back(ttl.ReadLine());
      const std::string name = ttl.ReadLine();
      // A title match's header is the title's name followed by " Match", and the number read here
      // is its count of wrestlers a side. The three reads follow the file's order of holder, name,
      // number.
      titleSize[name + " Match"] = ttl.ReadInt();
    }
  }
  const std::map<std::string, int> headerSize = {{"Singles Match", 1},
                                                 {"Steel Cage Match", 1},
                                                 {"Street Fight", 1},
                                                 {"Ladder Match", 1},
                                                 {"No Disqualification Match", 1},
                                                 {"Submission Match", 1},
                                                 {"Lumberjack Match", 1},
                                                 {"Tag Team Match", 2},
                                                 {"Tornado Tag Match", 2},
                                                 {"Texas Tornado Match", 2},
                                                 {"Six Man Tag Match", 3}};
  // Indexed by wrestlers a side, 1 to 3, so slot 0 stays at zero.
  int counted[4] = {0, 0, 0, 0};
  database::CardArchiveReader archive(fs);
  archive.Walk([&](const database::CardSegment& s) {
    auto size = headerSize.find(s.header);
    // Headers found in neither map, such as those of interviews or battles with more than two
    // sides, add nothing to the counts.
    if (size != headerSize.end()) ++counted[size->second];
    if (auto t = titleSize.find(s.header); t != titleSize.end()) ++counted[t->second];
  });
  // The empty first place lets the number of wrestlers a side serve directly as the index.
  const char* files[] = {nullptr, "card.pts", "cardt.pts", "cards.pts"};
  for (int kind = 1; kind <= 3; ++kind) {
    platform::TextReader r = fs.OpenText(files[kind]);
    long matches = 0, wins = 0, losses = 0, draws = 0;
    while (!r.AtEnd()) {
      r.ReadLine();
      r.ReadNumber();
      // The declarations are evaluated from left to right, so they follow the order of the numbers
      // in the record. The number before them and the one after are read only to keep the reader
      // in step.
      const int m = r.ReadInt(), w = r.ReadInt(), l = r.ReadInt(), d = r.ReadInt();
      r.ReadInt();
      EXPECT_EQ(m, w + l + d);
      matches += m, wins += w, losses += l, draws += d;
    }
    // Without this, an archive with no matches of a kind and an empty points file would agree at
    // zero.
    EXPECT_GT(counted[kind], 0) << files[kind];
    // Ten matches of which three are drawn give 20 for matches, 7 wins, 7 losses and 6 draws. That
    // is why the total is doubled, wins equal losses and the draws come out even.
    EXPECT_EQ(matches, 2L * counted[kind]) << files[kind];
    EXPECT_EQ(wins, losses) << files[kind];
    EXPECT_EQ(draws % 2, 0) << files[kind];
  }
}

// card.ttl names, for every title, the holder of its last title note ("vacant" after the note
// of a vacated title), with the card names written as the roster's.
TEST(SampleGame, TheTitleFileAgreesWithTheLastTitleNotes) {
  const TempGame game({.seed = 12, .wrestlers = 130, .cards = 120});
  ASSERT_TRUE(game.Ok());
  platform::FileSystem fs(game.Game());
  // A vector rather than a map, so the replacements below are made in the order of the file.
  std::vector<std::pair<std::string, std::string>> cardNames;
  for (platform::TextReader map = fs.OpenText("cardwre.map"); !map.AtEnd();) {
    const std::string line = map.ReadLine();
    if (const auto eq = line.find('='); eq != std::string::npos)
      cardNames.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  std::map<std::string, std::string> last;  // title -> holder
  // The groups give the holder, the verb and the title. The first group is greedy, so a text
  // holding several such verbs is split at the last one that still fits.
  const std::regex note(R"(^\((.*) (won|retained|vacated) the (.*)\.\)$)");
  database::CardArchiveReader archive(fs);
  archive.Walk([&](const database::CardSegment& s) {
    // Finds the last empty line of the segment, since the note stands after it. Zero means no
    // empty line, and an empty line at the very end means nothing follows, so both cases are
    // skipped.
    int empty = 0;
    for (int i = 1; i <= s.keptCount; ++i)
      if (s.Line(i).empty()) empty = i;
    if (empty == 0 || empty == s.keptCount) return;
    std::string text = s.Line(empty + 1);
    // Undoes the wrapping: a previous line of exactly 80 characters was cut at full width and is
    // joined directly, while a shorter one gets a space in between.
    for (int i = empty + 2; i <= s.keptCount; ++i)
      text += (s.Line(i - 1).size() == 80 ? "" : " ") + s.Line(i);
    std::smatch m;
    if (!std::regex_match(text, m, note)) return;
    std::string holder = m[1];
    // The search resumes after the inserted roster name. If "Vance" became "Big Tony Vance" at
    // position 0, the next search starts at 14; starting inside the new text would find "Vance"
    // again and never end.
    for (const auto& [card, roster] : cardNames)
      for (auto at = holder.find(card); at != std::string::npos;
           at = holder.find(card, at + roster.size()))
        holder.replace(at, card.size(), roster);
    // A later note overwrites an earlier one for the same title, so the result depends on the walk
    // going through the cards in order. For a vacated title the former holder's name is dropped.
    last[m[3]] = m[2] == "vacated" ? "vacant" : holder;
  });
  platform::TextReader ttl = fs.OpenText("card.ttl");
  int vacant = 0;
  for (int t = ttl.ReadInt(); t > 0; --t) {
    const std::string holder = ttl.ReadLine(), name = ttl.ReadLine();
    // The third line of each title is not compared, but it has to be read or the next holder would
    // be taken from it.
    ttl.ReadInt();
    const auto found = last.find(name);
    // A title that no note mentions must be vacant as well.
    EXPECT_EQ(holder, found == last.end() ? "vacant" : found->second) << name;
    vacant += holder == "vacant";
  }
  EXPECT_GE(vacant, 1);  // the last title is vacated near the end of the archive
}

TEST(SampleGame, LoadsWithEveryTableFilled) {
  const TempGame game({.seed = 6, .wrestlers = 150, .cards = 80});
  ASSERT_TRUE(game.Ok());
  platform::FileSystem fs(game.Game());
  NameStore names;
  names.Start();
  Database db;
  RunState run;
  Context ctx{fs, names, db, run};
  run.rosterScope = startup::ReadRosterScope(fs);
  LoadWeightClasses(ctx);
  // Slot 0 is filled after the weight classes are loaded and before the roster, in the same order
  // as the load in the digest test.
  db.weightClasses[0] = {names.Make("All"), 0, 999};
  LoadBrands(ctx);
  LoadRoster(ctx);
  LoadTitles(ctx);
  LoadPointsTable(ctx, db.singles, "card.pts");
  LoadPointsTable(ctx, db.tag, "cardt.pts");
  LoadPointsTable(ctx, db.sixMan, "cards.pts");
  BuildOverallTable(ctx);

  EXPECT_EQ(run.rosterScope, 0);
  EXPECT_EQ(db.WrestlerCount(), 150);
  EXPECT_EQ(db.WeightClassCount(), 3);
  EXPECT_EQ(db.BrandCount(), 2);
  EXPECT_EQ(db.TitleCount(), 4);
  int weighed = 0, mapped = 0, ownShortName = 0;
  // Wrestlers are numbered from 1. The comparisons below add 0 or 1 each, so the sums count the
  // wrestlers that meet them.
  for (int i = 1; i <= db.WrestlerCount(); ++i) {
    const Wrestler& w = db.wrestlers[i];
    weighed += w.weight > 0;
    mapped += w.weightClassIndex != 0 || w.brandIndex != 0;
    // Counts the wrestlers whose short name differs from the one that would be derived from the
    // full name.
    ownShortName += w.shortName.View() != DerivedShortName(w.name.View());
  }
  EXPECT_EQ(weighed, 150);  // every offset of wrestlrs.idx finds its record
  EXPECT_GT(mapped, 0);
  EXPECT_GT(ownShortName, 0);
  EXPECT_EQ(db.wrestlers[FindWrestler(db, "Big Tony Vance")].shortName.View(), "Vance");
  EXPECT_EQ(db.wrestlers[FindWrestler(db, "Rex \"Hammer\" Dalton")].shortName.View(), "Hammer");
  for (const PointsTable* t : {&db.singles, &db.tag, &db.sixMan}) EXPECT_GT(t->entryCount, 10);
  // Former wrestlers are not on the roster: their records are dropped.
  int records = 0;
  // A record is two lines, the name and its numbers, so skipping two lines at a time counts the
  // records in the file.
  for (platform::TextReader r = fs.OpenText("card.pts"); !r.AtEnd(); r.SkipLines(2)) ++records;
  EXPECT_LT(db.singles.entryCount, records);
  EXPECT_EQ(db.overall.entryCount, 150);
  // The first title's holder has the first title's bonus (TitleBonusValue 8000, four titles).
  const std::int32_t champion = FindWrestler(db, db.titles[1].holder.View());
  ASSERT_GT(champion, 0) << db.titles[1].holder.View();
  bool found = false;
  for (int i = 1; i <= db.singles.entryCount; ++i) {
    if (db.singles.entries[i].members != std::vector<std::int32_t>{champion}) continue;
    // The first of four titles is worth 4 * 8000 = 32000. The check is a lower bound because the
    // rest of the rating comes on top.
    EXPECT_GE(db.singles.entries[i].rating, 4 * 8000);
    found = true;
  }
  // Fails if no singles entry belongs to the champion alone, a case in which the loop would have
  // checked nothing.
  EXPECT_TRUE(found);
  // Comes after the last check that reads a name out of the tables.
  names.TearDown();
}

TEST(SampleGame, ARankletRunRewritesThePluginFilesExactlyAsLoaded) {
  const TempGame game({.seed = 8, .wrestlers = 100, .cards = 40});
  ASSERT_TRUE(game.Ok());
  const char* saved[] = {"data/wclasses.dat", "game/wwcl.dat", "game/details.ttl",
                         "game/brands.dat"};
  std::map<std::string, std::string> generated;
  // The contents are taken before the first run, so both runs are compared with what the generator
  // wrote and not with each other.
  for (const char* f : saved) generated[f] = game.Read(f);
  ASSERT_FALSE(generated["game/wwcl.dat"].empty());
  // The second run loads what the first one saved, so a save that reads back differently would
  // show up there.
  for (int run = 1; run <= 2; ++run) {
    const auto result = testing::RunPluginScript(game.Game(), "", {".\\plugins", "KAVRNKLT", "1"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    for (const char* f : saved) EXPECT_EQ(game.Read(f), generated[f]) << f << " after run " << run;
  }
}

}  // namespace
}  // namespace kav::database
