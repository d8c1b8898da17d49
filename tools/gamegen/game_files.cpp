/*
 * Lays a finished World and Archive out as the files of a game folder. Each block of WriteGame
 * builds one file's whole text in a string, mostly through Line, and hands it to Writer, which
 * creates the file and remembers a failure. The files refer to each other by person index, byte
 * offset and exact name, so these must stay in step across blocks. Filler numbers come from the
 * one Rng in writing order: an added, dropped or moved draw changes every later random value for
 * the same seed.
 */
#include "game_files.h"

#include <cstdio>
#include <string>

#include "database/settings_reader.h"
#include "database/titles.h"
#include "help_page.h"
#include "platform/file_system.h"

namespace kav::gamegen {

namespace {

// The archive loop's step, so it fixes both which cards share a file and the number in that file's
// name.
constexpr int kCardsPerFile = 30;
// The text of brand entry 0 as the Ranklet writes it (its brand list shows "All" there), so
// that a Ranklet run rewrites the plugin's files exactly as generated.
constexpr std::string_view kNoBrand = "All";

void Line(std::string& out, std::string_view text) {
  out.append(text);
  out.append("\r\n");
}

// Whole values lose their decimals and others keep one: 1500.0 gives "1500", 12.5 gives "12.5".
// The value must fit in a long long, or the cast is undefined.
std::string Number(double value) {
  char buf[64];
  if (value == static_cast<double>(static_cast<long long>(value)))
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
  else
    std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

// Three digits is a minimum width: 7 gives "007", 1000 gives "1000".
std::string CardFileNumber(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

class Writer {
 public:
  explicit Writer(const std::filesystem::path& root) : fs_(root) {}
  void Folder(std::string_view path) { fs_.CreateFolder(path); }
  void File(std::string_view path, std::string_view bytes) {
    platform::TextWriter w = fs_.Create(path);
    w.Write(bytes);
    // Close comes first in the expression so that it runs even after an earlier failure; once
    // false, ok_ stays false.
    ok_ = w.Close() && ok_;
  }
  bool Ok() const { return ok_; }

 private:
  platform::FileSystem fs_;
  bool ok_ = true;
};

// Every record has the same 90 lines, but their lengths vary, so a record is found by its byte
// offset and not by a multiple of a fixed size.
std::string WrestlerRecord(const Person& p, Rng& rng, int id) {
  static const std::vector<std::string> towns = {
      "Parts Unknown", "Calgary, Alberta",    "Amarillo, Texas",     "Minneapolis, Minnesota",
      "Tokyo, Japan",  "Mexico City, Mexico", "Manchester, England", "Charlotte, North Carolina"};
  std::string s;
  Line(s, p.recordName);
  Line(s, p.recordShort);
  Line(s, rng.Pick(towns));
  Line(s, std::to_string(id));
  for (int i = 0; i < 62; ++i) Line(s, std::to_string(rng.Between(20, 99)));
  // Weight, two numbers the plugin does not use, the attribute word.
  Line(s, std::to_string(p.weight) + "," + std::to_string(rng.Between(64, 86)));
  Line(s, std::to_string(rng.Between(19, 45)));
  Line(s, std::to_string(p.attributes));
  for (int i = 0; i < 8; ++i) Line(s, std::to_string(rng.Between(0, 9)));
  Line(s, std::to_string(p.gender));
  for (int i = 0; i < 10; ++i) Line(s, std::to_string(rng.Between(0, 50)));
  Line(s, std::to_string(p.style));
  Line(s, "Biography: none");
  return s;
}

// A team's name stands in for its members only when exactly two people hold the title. Otherwise
// the people are listed, by full name when roster is true and by card name when not.
std::string PeopleText(const World& w, const TitleHolder& h, bool roster) {
  if (h.people.empty()) return "vacant";
  if (h.team >= 0 && h.people.size() == 2) return w.teams[h.team].name;
  std::string s;
  for (std::size_t i = 0; i < h.people.size(); ++i) {
    // Three people A, B and C give "A, B and C"; two give "A and B".
    if (i > 0) s += i + 1 == h.people.size() ? " and " : ", ";
    const Person& p = w.people[h.people[i]];
    s += roster ? p.name : p.cardName;
  }
  return s;
}

// Two lines per record, the competitor and then six numbers, such as "1500,12,7,4,1,2". The
// records keep their order of first appearance.
std::string PointsText(const PointsFile& file) {
  std::string s;
  for (const PointsRecord& r : file.records) {
    Line(s, r.text);
    Line(s, Number(r.score) + "," + std::to_string(r.matches) + "," + std::to_string(r.wins) + "," +
                std::to_string(r.losses) + "," + std::to_string(r.draws) + "," +
                std::to_string(r.streak));
  }
  return s;
}

// Takes the line without its ending; Line adds CR LF afterwards, so the line break itself stays
// plain.
std::string Scrambled(std::string_view line) {
  return database::ScrambleLine(line, database::ScrambleDirection::Scramble);
}

}  // namespace

// A failed file does not stop the run: the rest are still attempted and the result tells of it at
// the end. The archive must have a holders entry for each title.
bool WriteGame(const std::filesystem::path& root, const World& w, const Archive& a, Rng& rng) {
  Writer out(root);
  out.Folder("data");
  out.Folder("game");
  out.Folder("game\\KAVRNKLT");
  out.Folder("game\\KAVCHRNX");
  // The plugin's folder that the game names as the plugin's path (.\plugins, read from the main
  // folder): the help page lies there, as the plugin's installation leaves it.
  out.Folder("plugins");
  out.File("plugins\\readmewc.htm", kHelpPage);

  // The shared data folder: every wrestler the game knows, in its own order, and the index of
  // the running game's roster into it.
  {
    std::string dat, idx;
    // Indexed by person, filled in record order and read in roster order. If the first record
    // takes 700 bytes, the second person written gets 700. Everyone on the roster must also be in
    // recordOrder, or the index would keep 0 and point at the first record.
    std::vector<std::size_t> offset(w.people.size());
    for (int p : w.recordOrder) {
      offset[p] = dat.size();
      // The id is the person index plus one; circdb.dat writes the same number for the same
      // person.
      dat += WrestlerRecord(w.people[p], rng, p + 1);
    }
    // Same order as circdb.dat, so the nth index line belongs to the nth roster entry there.
    for (int p : w.roster) Line(idx, std::to_string(offset[p]));
    out.File("data\\wrestlrs.dat", dat);
    out.File("data\\wrestlrs.idx", idx);
  }
  {
    std::string s;
    Line(s, std::to_string(w.teams.size()));
    for (const TeamInfo& t : w.teams) {
      Line(s, w.people[t.first].name);
      Line(s, w.people[t.second].name);
      Line(s, t.name);
      for (int i = 0; i < 7; ++i) Line(s, std::to_string(rng.Between(0, 99)));
    }
    out.File("data\\teams.dat", s);
  }
  {
    std::string s;
    Line(s, std::to_string(w.weightClasses.size()));
    Line(s, "3");
    for (const WeightClassInfo& c : w.weightClasses) {
      Line(s, c.name);
      Line(s, std::to_string(c.minWeight));
      Line(s, std::to_string(c.maxWeight));
    }
    out.File("data\\wclasses.dat", s);
  }
  {
    std::string s;
    Line(s, "[KAV]");
    Line(s, "Version=3.1");
    Line(s, Scrambled("WinningStreakImportance=2"));
    Line(s, "ShowIntro=0");
    out.File("kav.cnf", s);
  }

  // The running game.
  {
    std::string s;
    Line(s, std::to_string(w.roster.size()));
    for (int p : w.roster) {
      const Person& person = w.people[p];
      Line(s, person.name);
      Line(s, std::to_string(p + 1) + "," + std::to_string(person.status));
      for (int i = 0; i < 15; ++i) Line(s, std::to_string(rng.Between(0, 500)));
    }
    out.File("game\\circdb.dat", s);
  }
  {
    std::string s;
    Line(s, std::to_string(w.titles.size()));
    for (std::size_t t = 0; t < w.titles.size(); ++t) {
      Line(s, PeopleText(w, a.holders[t], true));
      Line(s, w.titles[t].name);
      Line(s, std::to_string(w.titles[t].matchType));
    }
    out.File("game\\card.ttl", s);
  }
  {
    std::string s;
    for (const TitleInfo& t : w.titles) {
      Line(s, t.name);
      // Classes and brands count from 1 because 0 means none: weightClass 2 is weightClasses[1].
      Line(s, t.weightClass == 0 ? std::string("All") : w.weightClasses[t.weightClass - 1].name);
      Line(s, std::string(database::GenderText(t.gender)) + "|" + std::to_string(t.styleMask) +
                  "|" + (t.brand == 0 ? std::string(kNoBrand) : w.brands[t.brand - 1]));
    }
    out.File("game\\details.ttl", s);
  }
  {
    std::string s;
    for (const std::string& b : w.brands) Line(s, b);
    out.File("game\\brands.dat", s);
  }
  {
    std::string s;
    for (int p : w.roster) {
      const Person& person = w.people[p];
      // Someone with only one of the two set still gets a line, with "All" in the other place.
      if (person.weightClass == 0 && person.brand == 0) continue;
      Line(s, person.name);
      Line(s, (person.weightClass == 0 ? std::string("All")
                                       : w.weightClasses[person.weightClass - 1].name) +
                  "|" + (person.brand == 0 ? std::string(kNoBrand) : w.brands[person.brand - 1]));
    }
    out.File("game\\wwcl.dat", s);
  }
  {
    std::string s;
    Line(s, "; names as the cards write them");
    // Goes over all people, not just the roster, since former wrestlers appear on older cards too.
    for (const Person& p : w.people)
      if (p.cardName != p.name) Line(s, p.cardName + "=" + p.name);
    out.File("game\\cardwre.map", s);
  }
  out.File("game\\card.pts", PointsText(a.singles));
  out.File("game\\cardt.pts", PointsText(a.tag));
  out.File("game\\cards.pts", PointsText(a.sixMan));
  {
    std::string s;
    Line(s, "[Federation]");
    Line(s, Scrambled("AddPointsForWin=700"));
    Line(s, "deductpointsforloss=300");
    Line(s, Scrambled("TitleBonusValue=8000"));
    // The blank is joined on after scrambling, so it stays a plain first character.
    Line(s, std::string(" ").append(
                Scrambled("AddPointsForWin=1")));  // a blank in front: not a scrambled line
    Line(s, "TitleBonusValue =1");                 // a blank before "=": not the key
    out.File("game\\kav.cnf", s);
  }
  out.File("game\\card.cfg", "0\r\n1\r\n");
  out.File("game\\KAVRNKLT\\conf.cnf", "5\r\n");
  out.File("game\\KAVCHRNX\\conf.cnf", "5\r\n");

  // The archive.
  {
    std::string s;
    Line(s, std::to_string(a.cards.size()));
    Line(s, "0");
    out.File("game\\card.inf", s);
    std::string ovv;
    for (const std::string& label : a.labels) Line(ovv, label);
    out.File("game\\card.ovv", ovv);
    // 65 cards give files 001 and 002 with 30 cards each and 003 with 5. With no cards no cardra
    // file is written, while card.inf still says 0.
    for (std::size_t first = 0; first < a.cards.size(); first += kCardsPerFile) {
      std::string file;
      for (std::size_t c = first; c < a.cards.size() && c < first + kCardsPerFile; ++c)
        file += a.cards[c];
      out.File("game\\cardra." + CardFileNumber(static_cast<int>(first / kCardsPerFile) + 1), file);
    }
  }
  return out.Ok();
}

}  // namespace kav::gamegen
