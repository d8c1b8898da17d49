/*
 * Fills the tables and files that a history test starts from, and reads back what the engine left
 * in the game folder. The constructor prepares the folders and the context, the Add methods append
 * to the tables in memory, and the Write methods put files on disk. The context is built from the
 * same file system, database, run and state members that the tests reach directly.
 */
#include "support/history_world.h"

#include <algorithm>
#include <filesystem>

namespace kav::testing {

namespace {
// Called while fs is being initialised, so both folders exist before the file system is opened on
// the first.
std::filesystem::path GameFolder(const TempDir& dir) {
  std::filesystem::create_directories(dir.Path() / "game");
  std::filesystem::create_directories(dir.Path() / "data");
  return dir.Path() / "game";
}
}  // namespace

HistoryWorld::HistoryWorld() : fs(GameFolder(dir)), ctx{fs, db, run, state} { names.Start(); }

HistoryWorld::~HistoryWorld() {
  // Pending log lines go out while the name store is still up.
  fs.FlushLogs();
  names.TearDown();
}

void HistoryWorld::AddWrestler(const std::string& name, int rosterClass) {
  database::Wrestler w;
  w.name = names.Make(name);
  const auto space = name.rfind(' ');
  // "John Smith" gets the short name "Smith"; a name without a space serves as its own short name.
  w.shortName = names.Make(space == std::string::npos ? name : name.substr(space + 1));
  w.rosterClass = rosterClass;
  db.wrestlers.push_back(w);
  // The count is read after the push, so it is the new wrestler's own index. The order is simply
  // that of adding; nothing is sorted here.
  db.wrestlerOrder.push_back(db.WrestlerCount());
  db.firstWrestlerByName.Insert(db.wrestlers.back().name.View(), db.WrestlerCount());
}

void HistoryWorld::AddTitle(const std::string& name, int matchType) {
  database::Title t;
  t.displayName = names.Make(name);
  t.holder = names.Make("vacant");
  t.matchType = matchType;
  db.titles.push_back(t);
  db.titleNameList.push_back(t.displayName);
}

void HistoryWorld::AddCardName(const std::string& cardName, const std::string& rosterName) {
  run.cardNameMap.push_back({names.Make(cardName), names.Make(rosterName)});
}

void HistoryWorld::WriteTeams(const std::vector<TeamText>& teams) {
  std::string text = std::to_string(teams.size()) + "\r\n";
  for (const TeamText& t : teams) {
    text += t.first + "\r\n" + t.second + "\r\n" + t.name + "\r\n";
    // Each team takes ten lines, three texts and seven zeros, so two teams make a file of 21 lines
    // with the leading count.
    for (int i = 0; i < 7; ++i) text += "0\r\n";
  }
  dir.Write("game/teams.dat", text);
  dir.Write("data/teams.dat", text);
}

void HistoryWorld::WriteArchive(const std::vector<CardText>& cards,
                                const std::vector<std::string>& overview) {
  // The archive is built in a folder of its own, so the loop below copies the archive's files and
  // nothing else from the game folder.
  TempDir scratch;
  WriteCardArchive(scratch, cards);
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
    dir.Write("game/" + entry.path().filename().string(),
              scratch.Read(entry.path().filename().string()));
  std::string ovv;
  for (const std::string& line : overview) ovv += line + "\r\n";
  dir.Write("game/card.ovv", ovv);
}

std::string HistoryWorld::Read(const std::string& gamePath) {
  std::string bytes;
  fs.ReadAll(gamePath, bytes);
  return bytes;
}

bool HistoryWorld::Exists(const std::string& gamePath) {
  fs.FlushLogs();
  return fs.Exists(gamePath);
}

std::vector<std::string> HistoryWorld::HistoryFiles() {
  std::vector<std::string> files = fs.List("tempwlr\\*.*");
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace kav::testing
