// Both tools through the real executable on hostile game folders: huge announced counts,
// numbers beyond 32 bits, binary bytes and NULs, byte 26 in the middle of a file, lone CRs and
// LFs, megabyte lines, names that look like paths or devices, empty files, missing files, files
// that are folders, pipes or link loops, unreadable files and a read-only working folder.
//
// Every run must end (a time limit), stay within a memory bound, write nothing outside the
// working folder and the few files the plugin keeps beside it (..\data\wclasses.dat,
// ..\kav.cnf), leave no temporary file behind, exit with 0, and show the fallbacks (empty
// tables, zero values) where the input gives nothing usable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chronix/control_ids.h"
#include "ranklet/control_ids.h"
#include "support/json.h"
#include "support/temp_dir.h"

namespace kav::testing {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Generous for the sanitizer build; a run that loops or grows without bound passes both.
constexpr int kTimeLimitSeconds = kSanitized ? 120 : 60;
constexpr long kMemoryLimitKb = (kSanitized ? 3L : 1L) << 20;  // peak resident set

const std::vector<std::string> kRankletArgs = {".\\plugins", "KAVRNKLT", "1"};
const std::vector<std::string> kChronixArgs = {".\\plugins", "KAVCHRNX", "1"};

bool RunningAsRoot() { return geteuid() == 0; }

// ---- Running the plugin with a time limit and its peak memory --------------------------------

struct BoundedRun {
  int exitCode = -1;
  bool timedOut = false;
  long peakKb = 0;
  std::string output;
  std::vector<JsonValue> events;

  std::vector<const JsonValue*> Events(const std::string& kind) const {
    std::vector<const JsonValue*> found;
    for (const auto& e : events)
      if (e["event"].AsString() == kind) found.push_back(&e);
    return found;
  }
  const JsonValue* LastDump(int id) const {
    const JsonValue* last = nullptr;
    for (const auto& e : events)
      if (e["event"].AsString() == "dump" && e["id"].AsNumber() == id) last = &e;
    return last;
  }
  std::string Describe() const {
    std::ostringstream s;
    s << "exit " << exitCode << (timedOut ? " (killed at the time limit)" : "") << ", peak "
      << peakKb << " KiB, last output:\n"
      << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
    return s.str();
  }
};

std::string ReadWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The scratch files of a run live outside the folders under test.
fs::path Scratch(const std::string& what) {
  static int counter = 0;
  return fs::temp_directory_path() /
         ("kav-hostile-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" + what);
}

BoundedRun RunBounded(const fs::path& workingFolder, const std::string& script,
                      const std::vector<std::string>& args) {
  BoundedRun run;
  const fs::path scriptFile = Scratch("script.txt");
  const fs::path outFile = Scratch("out.txt");
  {
    std::ofstream out(scriptFile, std::ios::binary);
    out << script;
  }
  std::vector<std::string> argv = {KAV_PLUGIN_EXE, "--script", scriptFile.string()};
  argv.insert(argv.end(), args.begin(), args.end());

  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(std::getenv("KAV_HOSTILE_VERBOSE") ? out : null, STDERR_FILENO);
    if (chdir(workingFolder.c_str()) != 0) _exit(126);
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    execv(cargs[0], cargs.data());
    _exit(127);
  }
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + std::chrono::seconds(kTimeLimitSeconds);
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      run.timedOut = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKb = usage.ru_maxrss;
  run.output = ReadWhole(outFile);
  if (std::getenv("KAV_HOSTILE_VERBOSE"))
    std::cerr << "run " << args[1] << ": "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
              << " s, peak " << usage.ru_maxrss << " KiB, script:\n"
              << script << "\noutput:\n"
              << run.output.substr(0, 3000) << "\n";
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.front() == '{') run.events.push_back(ParseJson(line));
  std::error_code ec;
  fs::remove(scriptFile, ec);
  fs::remove(outFile, ec);
  return run;
}

// ---- The folder tree before and after --------------------------------------------------------

// Every entry below a folder: its kind, and for files their size and a hash of their bytes.
std::map<std::string, std::string> Snapshot(const fs::path& top) {
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(top, fs::directory_options::none, ec), end;
       !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string rel = p.lexically_relative(top).generic_string();
    std::error_code typeEc;
    const auto status = fs::symlink_status(p, typeEc);
    std::string what;
    switch (status.type()) {
      case fs::file_type::regular: {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        what = "file " + std::to_string(fs::file_size(p, typeEc)) + " " +
               std::to_string(std::hash<std::string>{}(bytes.str()));
        break;
      }
      case fs::file_type::directory:
        what = "folder";
        break;
      case fs::file_type::symlink:
        what = "link " + fs::read_symlink(p, typeEc).string();
        it.disable_recursion_pending();
        break;
      default:
        what = "special";
        break;
    }
    what += " " + std::to_string(static_cast<unsigned>(status.permissions()));
    entries[rel] = what;
  }
  return entries;
}

// ---- Hostile worlds ----------------------------------------------------------------------------

// TempDir/a/b/c/d/e/root/{game,data}: "game" is the working folder; the folders above it are
// deep enough that a name climbing out with "..\..\" still lands inside the snapshot.
class HostileWorld {
 public:
  HostileWorld() {
    root_ = dir_.Path() / "a" / "b" / "c" / "d" / "e" / "root";
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "data");
  }
  ~HostileWorld() {
    // Give everything back its permissions so that the folder can be removed.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir_.Path(), ec), end; !ec && it != end;
         it.increment(ec)) {
      std::error_code one;
      if (!it->is_symlink(one))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, one);
    }
  }

  fs::path Game() const { return root_ / "game"; }
  const fs::path& Top() const { return dir_.Path(); }
  // A file by its path below root ("game/circdb.dat", "data/wrestlrs.dat", "kav.cnf").
  void Put(const std::string& rel, const std::string& bytes) const {
    const fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  fs::path Path(const std::string& rel) const { return root_ / rel; }

  // Places in the snapshot (relative to Top) that a run may change.
  static bool MayChange(const std::string& rel) {
    const std::string root = "a/b/c/d/e/root/";
    if (rel.rfind(root + "game/", 0) == 0) return rel.find(".kavtmp") == std::string::npos;
    return rel == root + "data/wclasses.dat" || rel == root + "kav.cnf";
  }

 private:
  TempDir dir_;
  fs::path root_;
};

// The game files every run reads, as paths below root.
const char* const kReadFiles[] = {"game/cardwre.map",       "game/card.cfg",
                                  "game/KAVRNKLT/conf.cnf", "game/KAVCHRNX/conf.cnf",
                                  "game/brands.dat",        "game/circdb.dat",
                                  "game/wwcl.dat",          "game/card.ttl",
                                  "game/details.ttl",       "game/card.pts",
                                  "game/cardt.pts",         "game/cards.pts",
                                  "game/kav.cnf",           "game/teams.dat",
                                  "game/card.inf",          "game/cardra.001",
                                  "game/card.ovv",          "data/wclasses.dat",
                                  "data/wrestlrs.dat",      "data/wrestlrs.idx",
                                  "data/teams.dat",         "kav.cnf"};

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// A roster record of circdb.dat: the name, two numbers, 15 unused lines.
std::string CircuitRecord(const std::string& name, const std::string& status = "5") {
  std::string out = name + "\r\n0\r\n" + status + "\r\n";
  for (int i = 0; i < 15; ++i) out += "-\r\n";
  return out;
}

// One segment of a card: n, the header and the lines.
std::string Segment(const std::string& header, const std::vector<std::string>& lines) {
  return std::to_string(lines.size()) + "\r\n" + header + "\r\n" + Lines(lines);
}

// A card: T and its segments.
std::string Card(const std::vector<std::string>& segments) {
  std::size_t t = 0;
  std::string body;
  for (const auto& s : segments) {
    body += s;
    std::size_t lines = 0;
    for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 2))
      ++lines;
    t += lines;
  }
  return std::to_string(t) + "\r\n" + body;
}

// ---- Clicking through the tools -------------------------------------------------------------

std::size_t ItemCount(const BoundedRun& run, int id) {
  const JsonValue* d = run.LastDump(id);
  if (!d) return 0;
  return (*d)["kind"].AsString() == "listview" ? (*d)["rows"].size() : (*d)["items"].size();
}

// The Ranklet: every ratings option, filter and order, the first weight classes and brands,
// every title (up to six) with its contenders (their logs opened from the list and from the
// zoom window), the last defenses, the exports, the help page, the contender count, the
// Wrestler Records window, and Exit. `titles` holds the contender list of each title as a
// first run showed it.
std::string RankletScript(const BoundedRun& look, const std::vector<std::size_t>& contenders) {
  std::ostringstream s;
  using namespace ranklet::id;
  for (ui::ControlId id :
       {kSinglesRatings, kTagTeamRatings, kSixManRatings, kOverallRatings, kMaleOnly, kFemaleOnly,
        kAllGenders, kSortRanking, kSortName, kSortWins, kSortLosses, kSortDraws, kSortStreak,
        kOrderInverted, kOrderNormal, kShowRecord, kShowRecord})
    s << "click " << id << "\n";
  for (std::size_t i = 0; i < std::min<std::size_t>(ItemCount(look, kWeightClassList), 3); ++i)
    s << "select " << kWeightClassList << " " << i << "\n";
  s << "select " << kWeightClassList << " 0\n";
  for (std::size_t i = 0; i < std::min<std::size_t>(ItemCount(look, kBrandList), 3); ++i)
    s << "select " << kBrandList << " " << i << "\n";
  s << "select " << kBrandList << " 0\n";
  for (std::size_t i = 0; i < contenders.size(); ++i) {
    s << "select " << kTitleList << " " << i << "\n";
    // Lines 0 and 1 are the champion and the separator; the contenders follow.
    for (std::size_t line = 2; line < std::min<std::size_t>(contenders[i], 5); ++line)
      s << "dblclick " << kContenderList << " " << line << "\n";
    s << "click " << kLastDefenses << "\n";
    s << "click " << kZoom << "\n";
    if (contenders[i] > 2) s << "dblclick " << kZoomList << " 2\n";
    s << "click " << kZoomOk << "\n";
    s << "click " << kExportContenders << "\n";
  }
  s << "settext " << kContenderCount << " \"3\"\nblur " << kContenderCount << "\n";
  s << "click " << kExportRatings << "\n";
  s << "click " << kBrowseHelp << "\n";
  s << "click " << kWrestlerRecords << "\nclose\n";
  s << "dump\n";
  s << "answer yes\nclick " << kExit << "\n";
  return s.str();
}

std::string RankletLookAtTitles(std::size_t titles) {
  std::ostringstream s;
  for (std::size_t i = 0; i < titles; ++i)
    s << "select " << ranklet::id::kTitleList << " " << i << "\ndump "
      << ranklet::id::kContenderList << "\n";
  return s.str();
}

// The Chronix: every option of the history window, the first wrestlers with their records
// and the matches against their first opponents, the title histories with the first titles.
std::string ChronixScript(const BoundedRun& look) {
  std::ostringstream s;
  using namespace chronix::id;
  for (ui::ControlId id :
       {kAllInDatabase, kAllNames, kHiredOnly, kSinglesOnly, kTagsOnly, kAllMatches})
    s << "click " << id << "\n";
  s << "click " << kAllNames << "\n";
  const std::size_t wrestlers = std::min<std::size_t>(ItemCount(look, kWrestlers), 6);
  for (std::size_t i = 0; i < wrestlers; ++i)
    s << "select " << kWrestlers << " " << i << "\ndump " << kRecords << "\n";
  s << "click " << kTitleHistories << "\n";
  const std::size_t titles = std::min<std::size_t>(ItemCount(look, kTitles), 6);
  for (std::size_t i = 0; i < titles; ++i)
    s << "select " << kTitles << " " << i << "\ndump " << kHolders << "\n";
  s << "click " << kIgnoreDefenses << "\nclick " << kIgnoreDefenses << "\n";
  s << "click " << kTitleHistoriesOk << "\n";
  s << "dump\nclick " << kOk << "\n";
  return s.str();
}

struct WorldRuns {
  BoundedRun rankletLook, ranklet, chronixLook, chronix;
};

void ExpectSound(const BoundedRun& run, const std::string& what) {
  EXPECT_FALSE(run.timedOut) << what << ": " << run.Describe();
  EXPECT_EQ(run.exitCode, 0) << what << ": " << run.Describe();
  EXPECT_LT(run.peakKb, kMemoryLimitKb) << what << ": " << run.Describe();
  EXPECT_TRUE(run.Events("error").empty()) << what << ": " << run.Describe();
}

// Runs both tools, each first only to see how long its lists are, then clicking through; checks
// what every run must hold and returns the runs for the world's own checks.
WorldRuns RunBothTools(const HostileWorld& world) {
  const auto started = std::chrono::steady_clock::now();
  const auto before = Snapshot(world.Top());
  if (std::getenv("KAV_HOSTILE_VERBOSE"))
    std::cerr << "snapshot: "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
              << " s\n";
  WorldRuns r;
  r.rankletLook = RunBounded(world.Game(), "dump\n", kRankletArgs);
  ExpectSound(r.rankletLook, "Ranklet, first look");
  const std::size_t titles = std::min<std::size_t>(ItemCount(r.rankletLook, 1023), 6);
  std::vector<std::size_t> contenders;
  if (titles > 0) {
    const BoundedRun lists = RunBounded(world.Game(), RankletLookAtTitles(titles), kRankletArgs);
    ExpectSound(lists, "Ranklet, the contender lists");
    for (const JsonValue* d : lists.Events("dump")) contenders.push_back((*d)["items"].size());
  }
  r.ranklet = RunBounded(world.Game(), RankletScript(r.rankletLook, contenders), kRankletArgs);
  ExpectSound(r.ranklet, "Ranklet");
  EXPECT_NE(r.ranklet.LastDump(1092), nullptr) << "the Ranklet run ended early";

  r.chronixLook =
      RunBounded(world.Game(),
                 "dump\nclick " + std::to_string(chronix::id::kTitleHistories) + "\ndump\nclose\n",
                 kChronixArgs);
  ExpectSound(r.chronixLook, "Chronix, first look");
  r.chronix = RunBounded(world.Game(), ChronixScript(r.chronixLook), kChronixArgs);
  ExpectSound(r.chronix, "Chronix");
  EXPECT_NE(r.chronix.LastDump(1108), nullptr) << "the Chronix run ended early";

  const auto after = Snapshot(world.Top());
  for (const auto& [rel, what] : after) {
    const auto old = before.find(rel);
    if (old != before.end() && old->second == what) continue;
    EXPECT_TRUE(HostileWorld::MayChange(rel)) << "written outside the plugin's places: " << rel;
  }
  for (const auto& [rel, what] : before) {
    if (!after.count(rel)) {
      EXPECT_TRUE(HostileWorld::MayChange(rel)) << "removed: " << rel;
    }
  }
  return r;
}

// ---- The worlds ----------------------------------------------------------------------------

// A game folder is known by its roster file or its card archive; every other file is missing.
TEST(HostileFolder, EveryOtherFileMissing) {
  for (const char* marker : {"game/circdb.dat", "game/card.inf"}) {
    SCOPED_TRACE(marker);
    HostileWorld world;
    world.Put(marker, "");
    const WorldRuns r = RunBothTools(world);
    // Empty tables and the defaults.
    EXPECT_EQ(ItemCount(r.rankletLook, 1014), 0u);
    EXPECT_EQ(ItemCount(r.rankletLook, 1023), 0u);
    const JsonValue* count = r.rankletLook.LastDump(1090);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ((*count)["text"].AsString(), "5");
    EXPECT_EQ(ItemCount(r.chronixLook, 1093), 0u);
  }
}

TEST(HostileFolder, EveryFileEmpty) {
  HostileWorld world;
  for (const char* f : kReadFiles) world.Put(f, "");
  const WorldRuns r = RunBothTools(world);
  EXPECT_EQ(ItemCount(r.rankletLook, 1014), 0u);
  EXPECT_EQ(ItemCount(r.rankletLook, 1023), 0u);
  const JsonValue* count = r.rankletLook.LastDump(1090);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ((*count)["text"].AsString(), "5");
  EXPECT_EQ(ItemCount(r.chronixLook, 1093), 0u);
}

// A small game of its own whose names look like paths, drives, devices and dot names, with
// binary bytes and a NUL: every name stays data, and the Chronix's history files stay inside
// its history folder.
const std::vector<std::string> kPathLikeNames = {"../../x",
                                                 "C:\\x",
                                                 "a/b",
                                                 "CON",
                                                 "...",
                                                 "..",
                                                 std::string("Nul\0Byte", 8),
                                                 "\x81\xff\x01"
                                                 "Bin",
                                                 "''\"Q\"",
                                                 "Normal Guy"};

void WritePathLikeGame(const HostileWorld& w) {
  const auto& names = kPathLikeNames;
  std::string circdb = std::to_string(names.size()) + "\r\n";
  std::string wrestlrs, idx;
  for (const auto& n : names) {
    circdb += CircuitRecord(n);
    idx += std::to_string(wrestlrs.size()) + "\r\n";
    std::string record = n + "\r\n" + n + "\r\n";
    for (int i = 0; i < 64; ++i) record += "-\r\n";
    record += "220\r\n0\r\n0\r\n0\r\n";
    for (int i = 0; i < 8; ++i) record += "-\r\n";
    record += "0\r\n";
    for (int i = 0; i < 10; ++i) record += "-\r\n";
    record += "0\r\n";
    wrestlrs += record;
  }
  w.Put("game/circdb.dat", circdb);
  w.Put("data/wrestlrs.dat", wrestlrs);
  w.Put("data/wrestlrs.idx", idx);
  w.Put("data/wclasses.dat", Lines({"2", "3", "..", "0", "500", "C:\\x", "501", "999"}));
  w.Put("game/brands.dat", Lines({"../b", "CON"}));
  w.Put("game/wwcl.dat", Lines({"../../x", "..|../b", "a/b", "C:\\x|CON"}));
  w.Put("game/card.ttl", Lines({"4", "../../x", "..", "1", "CON", "../../t", "1", "a/b",
                                "a/b Title", "1", "...", "CON", "2"}));
  w.Put("game/details.ttl", Lines({"..", "..", "all|0|../b", "../../t", "C:\\x", "male|1|CON"}));
  w.Put("game/teams.dat", Lines({"1", "CON", "a/b", "../..", "-", "-", "-", "-", "-", "-", "-"}));
  std::string points;
  for (const auto& n : names) points += Lines({n, "900", "3", "2", "1", "0", "1"});
  points += Lines({"CON/a/b", "10", "1", "1", "0", "0", "1"});
  w.Put("game/card.pts", points);
  w.Put("game/cardt.pts", Lines({"../..", "10", "2", "2", "0", "0", "2"}));
  w.Put("game/cardwre.map", Lines({"Xx=Normal Guy", "=empty", "no pair"}));
  w.Put("game/card.cfg", "1\r\n");
  const std::vector<std::string> segments = {
      Segment("Singles Match",
              {"../../x pinned CON with the piledriver in 0:10:00.", "", "(../../x won the ...)"}),
      // The drive colon comes first on its line, so the time stands on a line of its own.
      Segment("Singles Match", {"C:\\x defeated a/b by disqualification in", "0:05:00.", "",
                                "(C:\\x won the ../../t.)"}),
      Segment("Tag Team Match", {"../.. (CON and a/b) defeated ... and .. in 0:07:00.", "",
                                 "(../.. retained the CON.)"}),
      Segment("Singles Match", {std::string("Xx and Nul\0Byte drew in 0:03:00.", 32)}),
      Segment("Singles Match", {"\x81\xff\x01"
                                "Bin beat ''\"Q\" in 0:02:00.",
                                "",
                                "(\x81\xff\x01"
                                "Bin won the a/b Title.)"}),
  };
  std::string card;
  for (const auto& seg : segments) card += Card({seg});
  w.Put("game/cardra.001", card);
  w.Put("game/card.inf", std::to_string(segments.size()) + "\r\n");
  w.Put("game/card.ovv", Lines({"../../ovv", "C:\\ovv", "CON", "..", "a/b"}));
}

TEST(HostileFolder, NamesThatLookLikePathsStayNames) {
  HostileWorld world;
  WritePathLikeGame(world);
  const WorldRuns r = RunBothTools(world);
  // The Chronix lists the wrestlers it parsed, path-like names included. (Names with "/" never
  // match on a card: "/" separates partners there.) (Names with "/" never
  // match on a card: "/" separates partners there.)
  const BoundedRun all = RunBounded(world.Game(),
                                    "click " + std::to_string(chronix::id::kAllNames) + "\ndump " +
                                        std::to_string(chronix::id::kWrestlers) + "\n",
                                    kChronixArgs);
  ExpectSound(all, "Chronix, all names");
  const JsonValue* list = all.LastDump(1093);
  ASSERT_NE(list, nullptr);
  const auto items = (*list)["items"].Strings();
  for (const char* name : {"C:\\x", "CON", "...", "..", "Normal Guy"})
    EXPECT_NE(std::find(items.begin(), items.end(), name), items.end()) << name;
  // The Ranklet rated them.
  EXPECT_GT(ItemCount(r.rankletLook, 1014), 5u);
  EXPECT_EQ(ItemCount(r.rankletLook, 1023), 4u);
}

TEST(HostileFolder, HugeAnnouncedCountsAndNumbersBeyond32Bits) {
  HostileWorld world;
  world.Put("game/card.inf", "2147483647\r\n");
  // A segment announcing 10^9 lines, a card with T negative, a card with T beyond 32 bits.
  world.Put("game/cardra.001",
            "1000000002\r\n1000000000\r\nSingles Match\r\nA pinned B in 0:01:00.\r\n" +
                std::string("-5\r\n1\r\nLost\r\nx.\r\n") + "99999999999\r\n");
  world.Put("game/card.ovv", "");
  world.Put("game/circdb.dat", "2147483647\r\n" + CircuitRecord("A", "99999999999") +
                                   CircuitRecord("B", "-99999999999") +
                                   CircuitRecord("C", "1e400"));
  world.Put("data/wrestlrs.idx", "1e20\r\n-5\r\n99999999999\r\n");
  world.Put("data/wrestlrs.dat", Lines({"A", "A"}));
  world.Put("game/card.ttl",
            "2147483647\r\nA\r\nBig Title\r\n99999999999\r\nvacant\r\n"
            "Small Title\r\n-99999999999\r\n");
  world.Put("game/details.ttl", Lines({"Big Title", "All", "all|99999999999|", "Small Title", "All",
                                       "female|-1e300|"}));
  world.Put("game/teams.dat", "1000000000\r\nA\r\nB\r\nAB\r\n");
  world.Put("data/wclasses.dat", "2147483647\r\n3\r\nHuge\r\n-99999999999\r\n99999999999\r\n");
  world.Put("game/brands.dat", "");
  world.Put("game/card.pts",
            Lines({"A",          "1e308",       "2147483647", "99999999999", "-99999999999",
                   "2147483647", "-2147483648", "B",          "-1e308",      "0",
                   "0",          "0",           "0",          "99999999999", "AB",
                   "1",          "1",           "1",          "0",           "0",
                   "1"}));
  world.Put("game/kav.cnf", Lines({"AddPointsForWin=99999999999",
                                   "DeductPointsForLoss=-99999999999", "TitleBonusValue=1e308"}));
  world.Put("kav.cnf", Lines({"WinningStreakImportance=99999999999"}));
  world.Put("game/KAVRNKLT/conf.cnf", "99999999999\r\n");
  world.Put("game/KAVCHRNX/conf.cnf", "-99999999999\r\n");
  world.Put("game/card.cfg", "-99999999999\r\n");
  const WorldRuns r = RunBothTools(world);
  // The tables hold what the files hold, not what they announce. Of the two titles only the
  // one with the negative match type is listed: the other's 99999999999 people per side read as
  // 2^31 - 1, beyond the three a title of the list may have.
  EXPECT_EQ(ItemCount(r.rankletLook, 1023), 1u);
  EXPECT_EQ(ItemCount(r.rankletLook, 1013), 2u);  // "All" and the one class
}

TEST(HostileFolder, BinaryBytesNulsEndOfFileMarksAndLoneLineEnds) {
  HostileWorld world;
  // Names with NULs, control and high bytes; byte 26 ends circdb.dat after two records.
  const std::string nul("N\0ul", 4);
  world.Put("game/circdb.dat", "5\r\n" + CircuitRecord(nul + "\x01\x02\x7f") +
                                   CircuitRecord("\x80\x9f\xff Hi") + "\x1a" +
                                   CircuitRecord("After The End"));
  world.Put("game/card.ttl", "2\r\nA\rB\r\nTitle\nWith LF\r\n1\r\n" + nul + "\r\n\x1a\r\n1\r\n");
  world.Put("game/details.ttl", "Title\nWith LF\r\n\r\r\n\x01|\x02|\x03\r\n");
  world.Put("game/card.pts",
            nul + "\x01\x02\x7f\r\n1\r\n1\r\n1\r\n0\r\n0\r\n1\r\n\x1a" + "Never\r\n1\r\n1\r\n");
  world.Put("game/brands.dat",
            "a\rb\nc\r\r\n\n\n\x1a"
            "after");
  world.Put("game/kav.cnf", "_\x01\x02\x03\r\n_\r\n\x1a_AddPointsForWin=1\r\n");
  world.Put("game/cardwre.map", "\x01=\x02\r\n=\r\n\r\r\r");
  world.Put("game/card.inf", "3\r\n");
  world.Put("game/cardra.001",
            Card({Segment("Singles Match", {nul + "\x01 pinned \x80\x9f\xff Hi in 0:01:00.", "",
                                            "(" + nul + " won the Title\nWith LF.)"})}) +
                "\r\r\r\n\n\n\x1a" + Card({Segment("Hidden", {"x pinned y in 0:01:00."})}));
  // A file of every byte value, for every other file the plugin reads.
  std::string everyByte;
  for (int round = 0; round < 64; ++round)
    for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>((b * 7 + round) & 255));
  for (const char* f : {"game/teams.dat", "game/wwcl.dat", "game/cardt.pts", "game/cards.pts",
                        "game/card.ovv", "data/wclasses.dat", "data/wrestlrs.dat",
                        "data/wrestlrs.idx", "kav.cnf", "game/KAVRNKLT/conf.cnf"})
    world.Put(f, everyByte);
  const WorldRuns r = RunBothTools(world);
  // circdb.dat ends at byte 26: two wrestlers.
  const BoundedRun all = RunBounded(world.Game(),
                                    "click " + std::to_string(chronix::id::kAllNames) + "\ndump " +
                                        std::to_string(chronix::id::kWrestlers) + "\n",
                                    kChronixArgs);
  ExpectSound(all, "Chronix, all names");
  EXPECT_EQ(ItemCount(r.rankletLook, 1023), 2u);
}

// Lines of a megabyte, made of the characters the readers look for: brackets, parentheses,
// slashes, commas, " and ", colons, the result verbs.
std::string MegabyteOf(const std::string& pattern) {
  std::string out;
  while (out.size() < (1u << 20)) out += pattern;
  return out;
}

TEST(HostileFolder, LinesOfAMegabyte) {
  HostileWorld world;
  const std::string names = MegabyteOf("A, B and ");
  const std::string brackets = MegabyteOf("([x] (y)/");
  const std::string opens = MegabyteOf("(");
  const std::string words = MegabyteOf(" pinned defeated when with ");
  world.Put("game/circdb.dat",
            "3\r\n" + CircuitRecord("A") + CircuitRecord("B") + CircuitRecord(MegabyteOf("Long")));
  world.Put("game/card.ttl", "2\r\n" + names + "\r\nBig\r\n1\r\n" + brackets + "\r\n" +
                                 MegabyteOf("T") + "\r\n2\r\n");
  world.Put("game/card.pts",
            Lines({names, "1", "1", "1", "0", "0", "1", brackets, "1", "1", "1", "0", "0", "1",
                   opens, "1", "1", "1", "0", "0", "1", "A",      "1", "1", "1", "0", "0", "1"}));
  world.Put("game/teams.dat",
            Lines({"1", "A", "B", MegabyteOf("Team"), "-", "-", "-", "-", "-", "-", "-"}));
  world.Put("game/kav.cnf", MegabyteOf("_AddPointsForWin=") + "\r\n");
  world.Put("game/cardwre.map", Lines({"A=" + MegabyteOf("A"), MegabyteOf("=")}));
  world.Put("game/card.inf", "5\r\n");
  world.Put("game/card.ovv", Lines({MegabyteOf("ovv"), "x"}));
  world.Put(
      "game/cardra.001",
      Card({Segment("Singles Match",
                    {"A pinned B in 0:01:00" + words + ".", "", "(" + names + " won the Big.)"})}) +
          Card({Segment("Tag Team Match", {brackets + " defeated " + opens + " in 0:01:00.", "",
                                           "(" + brackets + " retained the Big.)"})}) +
          Card({Segment("Royal Rumble",
                        {"A won a rumble in 0:01:00.", names + " threw out " + names})}) +
          Card(
              {Segment(MegabyteOf("Header"), {MegabyteOf("(w/ [as ") + " pinned x in 0:01:00."})}) +
          // Notes to remove one by one, team notes of a draw, a holder of a megabyte. (Each
          // team note after an " and " would be one more unknown participant; a match of
          // a hundred of them with a megabyte of text makes the records of the unknown
          // name log a hundred times a hundred lines of a megabyte, as that log is meant
          // to.)
          Card({Segment("Tag Team Match", {MegabyteOf("A (w/ B) [as C] ") + " drew " +
                                               MegabyteOf("T (X) ") + "in 0:01:00.",
                                           "", "(" + MegabyteOf("Holder") + " won the Big.)"})}));
  const WorldRuns r = RunBothTools(world);
  EXPECT_EQ(ItemCount(r.rankletLook, 1023), 2u);
}

// Names that multiply: a teams file whose every team is made of the next team twice (each
// expansion doubles the pieces), card-name pairs each holding the card name of the pair before
// (each pair triples the line), a title holder of thousands of names.
TEST(HostileFolder, NamesThatMultiply) {
  HostileWorld world;
  std::string teams = "40\r\n";
  for (int t = 0; t < 40; ++t) {
    const std::string next = t == 39 ? "A" : "T" + std::to_string(t + 1);
    teams += Lines({next, next, "T" + std::to_string(t), "-", "-", "-", "-", "-", "-", "-"});
  }
  world.Put("game/teams.dat", teams);
  std::string map;
  for (int i = 0; i < 40; ++i) map += "Q=QQ\r\n";
  world.Put("game/cardwre.map", map);
  // A crowd of 20000 for the title holder and the points record; the match itself names 60,
  // since every participant's history entry lists every participant (the Chronix then reads
  // participants x participants pieces per wrestler, and logs each).
  std::string crowd, match;
  for (int i = 0; i < 20000; ++i) crowd += "A and ";
  crowd += "B";
  for (int i = 0; i < 60; ++i) match += "A and ";
  match += "B";
  world.Put("game/circdb.dat", "2\r\n" + CircuitRecord("A") + CircuitRecord("B"));
  world.Put("game/card.ttl", Lines({"2", "T0", "Tag Title", "2", crowd, "Crowd Title", "1"}));
  world.Put("game/card.pts", Lines({"T0", "1", "1", "1",   "0", "0", "1", "T0/T1", "1", "1", "1",
                                    "0",  "0", "1", crowd, "1", "1", "1", "0",     "0", "1"}));
  world.Put("game/card.inf", "3\r\n");
  world.Put("game/cardra.001",
            Card({Segment("Tag Team Match",
                          {"T0 defeated T1 and A in 0:10:00.", "", "(T0 won the Tag Title.)"})}) +
                Card({Segment("Singles Match", {match + " pinned " + match + " in 0:01:00.", "",
                                                "(" + crowd + " won the Crowd Title.)"})}) +
                Card({Segment("Singles Match", {"Q pinned B in 0:01:00."})}));
  RunBothTools(world);
}

// Files that are no files: folders, pipes nobody writes to or reads from, links that loop, lead
// nowhere or lead out of the game folder, devices. Nothing may block on a pipe, and nothing may
// be read or written through a link that leads out.
TEST(HostileFolder, FoldersPipesAndLinksInPlaceOfFiles) {
  HostileWorld world;
  WritePathLikeGame(world);
  const fs::path outside = world.Top() / "outside";
  fs::create_directories(outside / "folder");
  {
    std::ofstream(outside / "secret.txt") << "keep me\n";
    std::ofstream(outside / "folder" / "precious.dat") << "keep me too\n";
  }
  auto replace = [&](const std::string& rel) {
    std::error_code ec;
    fs::remove_all(world.Path(rel), ec);
    fs::create_directories(world.Path(rel).parent_path(), ec);
    return world.Path(rel);
  };
  // Folders and pipes where the plugin reads, appends, exports and saves.
  fs::create_directories(replace("game/card.ttl"));
  fs::create_directories(replace("game/parselog.txt"));
  for (const char* rel :
       {"game/card.pts", "game/debug.log", "game/log.txt", "game/titles.log",
        "game/KAVRNKLT/ratings.tmp", "game/contenders.txt", "game/kav.cnf", "game/brands.dat"})
    ASSERT_EQ(mkfifo(replace(rel).c_str(), 0600), 0) << rel;
  // Links: a loop, one leading nowhere, one to a device, ones leading out of the game folder.
  fs::create_symlink("details.ttl", replace("game/details.ttl"));
  fs::create_symlink("nowhere/at/all", replace("game/wwcl.dat"));
  fs::create_symlink("/dev/zero", replace("game/cardt.pts"));
  fs::create_symlink(outside / "secret.txt", replace("game/titles2.log"));
  fs::create_symlink(outside / "secret.txt", replace("game/mylog.log"));
  fs::create_symlink(outside / "secret.txt", replace("game/parselog_leftover.txt"));
  fs::create_symlink(outside / "folder", replace("game/tempwlr"));
  fs::create_symlink(outside / "secret.txt", replace("data/wclasses.dat"));
  const auto outsideBefore = Snapshot(outside);
  RunBothTools(world);
  EXPECT_EQ(Snapshot(outside), outsideBefore);
}

// Permissions do not stop the superuser, who can read and write whatever they say.
#define SKIP_AS_ROOT()                                              \
  if (RunningAsRoot())                                              \
  GTEST_SKIP() << "running as root: permissions do not stop reads " \
                  "or writes, so this case cannot be made"

TEST(HostileFolder, UnreadableFiles) {
  SKIP_AS_ROOT();
  HostileWorld world;
  WritePathLikeGame(world);
  for (const char* f : kReadFiles)
    if (fs::exists(world.Path(f))) fs::permissions(world.Path(f), fs::perms::none);
  const WorldRuns r = RunBothTools(world);
  EXPECT_EQ(ItemCount(r.rankletLook, 1014), 0u);
  EXPECT_EQ(ItemCount(r.rankletLook, 1023), 0u);
}

TEST(HostileFolder, AReadOnlyWorkingFolder) {
  SKIP_AS_ROOT();
  HostileWorld world;
  WritePathLikeGame(world);
  fs::create_directories(world.Path("game/KAVRNKLT"));
  fs::create_directories(world.Path("game/KAVCHRNX"));
  // The game folder beside it too, where ..\kav.cnf would be created.
  for (const char* f : {"game/KAVRNKLT", "game/KAVCHRNX", "game", "data", "."})
    fs::permissions(world.Path(f), fs::perms::owner_read | fs::perms::owner_exec);
  const auto before = Snapshot(world.Top());
  const WorldRuns r = RunBothTools(world);
  // Nothing could be written, and the tools still ran on what they read.
  EXPECT_EQ(Snapshot(world.Top()), before);
  EXPECT_GT(ItemCount(r.rankletLook, 1014), 5u);
}

}  // namespace
}  // namespace kav::testing
