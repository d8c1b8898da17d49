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
#include <sys/file.h>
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
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chronix/control_ids.h"
#include "ranklet/control_ids.h"
#include "support/json.h"
#include "support/run_plugin.h"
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

// fileSizeLimit: when not negative, no file the run writes may grow beyond it (a full disk).
BoundedRun RunBounded(const fs::path& workingFolder, const std::string& script,
                      const std::vector<std::string>& args, long fileSizeLimit = -1) {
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
    if (fileSizeLimit >= 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails as on a full disk
      const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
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
  const fs::path& Root() const { return root_; }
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
    if (rel.rfind(root + "game/", 0) == 0)
      return rel.find(".kavtmp") == std::string::npos && rel != root + "game/kavsave.jnl";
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

  // The history files' cleaners are done, and leave nothing behind.
  const std::vector<std::string> cleaning = MovedFoldersLeft(world.Game());
  EXPECT_TRUE(cleaning.empty()) << "a cleaner's folder stays: " << cleaning.front();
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

// Both tools ran on empty tables with the defaults: no ratings, no titles, 5 contenders, no
// wrestlers in the Chronix.
void ExpectEmptyTablesAndDefaults(const WorldRuns& r) {
  EXPECT_EQ(ItemCount(r.rankletLook, 1014), 0u);
  EXPECT_EQ(ItemCount(r.rankletLook, 1023), 0u);
  const JsonValue* count = r.rankletLook.LastDump(1090);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ((*count)["text"].AsString(), "5");
  EXPECT_EQ(ItemCount(r.chronixLook, 1093), 0u);
}

// A game folder is known by its roster file or its card archive; every other file is missing.
TEST(HostileFolder, EveryOtherFileMissing) {
  for (const char* marker : {"game/circdb.dat", "game/card.inf"}) {
    SCOPED_TRACE(marker);
    HostileWorld world;
    world.Put(marker, "");
    ExpectEmptyTablesAndDefaults(RunBothTools(world));
  }
}

TEST(HostileFolder, EveryFileEmpty) {
  HostileWorld world;
  for (const char* f : kReadFiles) world.Put(f, "");
  ExpectEmptyTablesAndDefaults(RunBothTools(world));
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

// ---- The player's files: saves as one set, one tool per game, loud failures -----------------

std::string Brands(const HostileWorld& world) { return ReadWhole(world.Path("game/brands.dat")); }

// An action on a named control, as a script line.
std::string Do(const char* action, ui::ControlId id, const std::string& rest = {}) {
  return std::string(action) + " " + std::to_string(id) + (rest.empty() ? "" : " " + rest) + "\n";
}

// The Ranklet's Add Brand answered with the name.
std::string AddBrand(const std::string& name) {
  return "input \"" + name + "\"\n" + Do("click", ranklet::id::kAddBrand);
}

std::vector<std::string> Messages(const BoundedRun& run) {
  std::vector<std::string> texts;
  for (const JsonValue* box : run.Events("msgbox")) texts.push_back((*box)["text"].AsString());
  return texts;
}

std::vector<std::string> TemporariesBelow(const fs::path& top) {
  std::vector<std::string> left;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().find(".kavtmp") != std::string::npos ||
        it->path().filename() == "kavsave.jnl")
      left.push_back(it->path().string());
  return left;
}

// Starts the plugin without waiting (standard output to a file of its own); Finish waits.
pid_t StartPlugin(const fs::path& workingFolder, const fs::path& scriptFile,
                  const std::vector<std::string>& args, const fs::path& output = "/dev/null") {
  std::vector<std::string> argv = {KAV_PLUGIN_EXE, "--script", scriptFile.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (chdir(workingFolder.c_str()) != 0) _exit(126);
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    execv(cargs[0], cargs.data());
    _exit(127);
  }
  return pid;
}

int Finish(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

fs::path ScriptFile(const std::string& text) {
  const fs::path file = Scratch("script.txt");
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

// Two Ranklets on one game, started together and each adding a brand, over many runs: a saved
// file is never a mixture of both, never empty and never lost. The second either finds the
// first one open and ends without writing, or runs after it and keeps its brand.
TEST(HostileFolder, TwoToolsExitingTogetherNeverMixEmptyOrLoseAFile) {
  HostileWorld world;
  WritePathLikeGame(world);
  const fs::path first = ScriptFile(AddBrand("Alpha Brand") + "close\n");
  const fs::path second = ScriptFile(AddBrand("Beta Brand") + "close\n");
  const std::string old = Lines({"../b", "CON"});
  const std::set<std::string> allowed = {
      old,
      old + Lines({"Alpha Brand"}),
      old + Lines({"Beta Brand"}),
      old + Lines({"Alpha Brand", "Beta Brand"}),
      old + Lines({"Beta Brand", "Alpha Brand"}),
  };
  const std::string classes = ReadWhole(world.Path("data/wclasses.dat"));
  int both = 0;
  for (int run = 0; run < 150; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    world.Put("game/brands.dat", old);
    const pid_t a = StartPlugin(world.Game(), first, kRankletArgs);
    const pid_t b = StartPlugin(world.Game(), second, kRankletArgs);
    ASSERT_EQ(Finish(a), 0);
    ASSERT_EQ(Finish(b), 0);
    const std::string brands = Brands(world);
    ASSERT_TRUE(allowed.count(brands)) << "brands.dat holds:\n" << brands;
    ASSERT_NE(brands, old) << "both saves were lost";
    both += brands.size() > old.size() + 12;
    ASSERT_EQ(ReadWhole(world.Path("data/wclasses.dat")), classes);
    ASSERT_TRUE(TemporariesBelow(world.Top()).empty());
  }
  std::cerr << "both brands kept in " << both << " of 150 runs\n";
}

// A second tool on a game that has one open gets a message and writes nothing.
TEST(HostileFolder, OneToolPerGame) {
  HostileWorld world;
  WritePathLikeGame(world);
  RunBounded(world.Game(), "close\n", kRankletArgs);  // the game's files as the plugin keeps them
  const int held = open(world.Path("game/kavplugin.lck").c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const auto before = Snapshot(world.Top());
  for (const auto* args : {&kRankletArgs, &kChronixArgs}) {
    const BoundedRun run = RunBounded(world.Game(), AddBrand("New") + "close\n", *args);
    ExpectSound(run, (*args)[1]);
    ASSERT_EQ(run.events.size(), 1u) << run.output;
    EXPECT_EQ(run.events[0]["event"].AsString(), "msgbox");
    EXPECT_EQ(run.events[0]["text"].AsString(),
              "Another KAV plugin tool is open on this game. Close it first, then start this one "
              "again.");
    EXPECT_EQ(run.events[0]["caption"].AsString(),
              (*args)[1] == "KAVRNKLT" ? "KAV Ranklet 1.98" : "KAV Chronix 1.5");
    EXPECT_EQ(Snapshot(world.Top()), before);
  }
  // The lock goes with the process that held it.
  close(held);
  const BoundedRun run = RunBounded(world.Game(), AddBrand("New") + "close\n", kRankletArgs);
  EXPECT_TRUE(run.Events("msgbox").empty()) << run.output;
  EXPECT_NE(Brands(world).find("New\r\n"), std::string::npos);
}

// A plugin folder, the history folder or the shared data folder that is a link to a folder
// elsewhere: nothing is written through it, and a save that would be says so.
TEST(HostileFolder, LinkedFoldersAreNeverWrittenThrough) {
  struct Case {
    const char* link;
    const char* savedFile;  // the save that the link stops, named in the message; none: ""
  };
  for (const Case& c :
       {Case{"game/KAVRNKLT", "KAVRNKLT\\conf.cnf"}, Case{"game/KAVCHRNX", "KAVCHRNX\\conf.cnf"},
        Case{"game/tempwlr", ""}, Case{"data", "..\\data\\wclasses.dat"}}) {
    SCOPED_TRACE(c.link);
    HostileWorld world;
    WritePathLikeGame(world);
    const fs::path outside = world.Top() / "outside";
    fs::create_directories(outside);
    // The linked folder keeps what the real one held, so that reads find the files.
    if (fs::exists(world.Path(c.link))) {
      fs::copy(world.Path(c.link), outside, fs::copy_options::recursive);
      fs::remove_all(world.Path(c.link));
    }
    std::ofstream(outside / "conf.cnf") << "9\r\n";
    std::ofstream(outside / "keep.dat") << "keep me\r\n";
    fs::create_symlink(outside, world.Path(c.link));
    const auto outsideBefore = Snapshot(outside);
    const WorldRuns r = RunBothTools(world);
    EXPECT_EQ(Snapshot(outside), outsideBefore);
    if (*c.savedFile) {
      const std::string tool = std::string(c.savedFile).substr(0, 8);
      for (const BoundedRun* run : {&r.ranklet, &r.chronix}) {
        if (tool == "KAVRNKLT" && run == &r.chronix) continue;
        if (tool == "KAVCHRNX" && run == &r.ranklet) continue;
        bool told = false;
        for (const auto& text : Messages(*run))
          told = told || (text.find(c.savedFile) != std::string::npos &&
                          text.find("is a link") != std::string::npos &&
                          text.find("The files from before are unchanged.") != std::string::npos);
        EXPECT_TRUE(told) << run->output;
      }
    }
  }
}

// A full disk: no file may grow beyond 4 KiB, and brands.dat is larger. Its save fails, so no
// file of the set is replaced, and the run says so.
TEST(HostileFolder, AFullDiskKeepsTheOldSetAndSaysSo) {
  HostileWorld world;
  WritePathLikeGame(world);
  std::vector<std::string> many;
  for (int i = 0; i < 300; ++i) many.push_back("A brand of the long list " + std::to_string(i));
  world.Put("game/brands.dat", Lines(many));
  RunBounded(world.Game(), "close\n", kRankletArgs);
  const auto before = Snapshot(world.Root());
  const BoundedRun run =
      RunBounded(world.Game(),
                 AddBrand("New") + Do("settext", ranklet::id::kContenderCount, "\"9\"") +
                     Do("blur", ranklet::id::kContenderCount) + "close\n",
                 kRankletArgs, 4096);
  ExpectSound(run, "Ranklet on a full disk");
  const auto texts = Messages(run);
  ASSERT_FALSE(texts.empty()) << run.output;
  EXPECT_NE(texts.back().find("brands.dat could not be written (File too large)"),
            std::string::npos)
      << texts.back();
  EXPECT_NE(texts.back().find("The files from before are unchanged."), std::string::npos);
  EXPECT_EQ(Brands(world), Lines(many));
  EXPECT_TRUE(TemporariesBelow(world.Top()).empty());
  const auto after = Snapshot(world.Root());
  for (const char* f :
       {"game/wwcl.dat", "game/details.ttl", "data/wclasses.dat", "game/KAVRNKLT/conf.cnf"})
    EXPECT_EQ(after.at(f), before.at(f)) << f;
}

// Game files copied through a tool that made their line ends LF: read as the game wrote them,
// and the exit save keeps every mapping.
TEST(HostileFolder, FilesWithLfLineEndsOnly) {
  HostileWorld crlf;
  WritePathLikeGame(crlf);
  const BoundedRun reference = RunBounded(crlf.Game(), "dump\n", kRankletArgs);
  HostileWorld lf;
  WritePathLikeGame(lf);
  for (const auto& entry : fs::recursive_directory_iterator(lf.Top())) {
    if (!entry.is_regular_file()) continue;
    std::string bytes = ReadWhole(entry.path());
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << out;
  }
  const std::string mappings = ReadWhole(lf.Path("game/wwcl.dat"));
  const BoundedRun run = RunBounded(lf.Game(), "dump\n", kRankletArgs);
  ExpectSound(run, "Ranklet on LF files");
  for (int id : {1014, 1023, 1013, 1079}) {
    ASSERT_NE(run.LastDump(id), nullptr);
    EXPECT_EQ(ItemCount(run, id), ItemCount(reference, id)) << id;
  }
  EXPECT_EQ(ItemCount(run, 1023), 4u);
  // The save writes them back with CR LF, each mapping kept.
  const std::string saved = ReadWhole(lf.Path("game/wwcl.dat"));
  std::string expected;
  for (char ch : mappings) expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_EQ(saved, expected);
}

// A roster or a title file that loads nothing leaves the user's mappings and title details as
// they are, as a missing circdb.dat or card.ttl does.
TEST(HostileFolder, NothingLoadedLeavesMappingsAndDetailsUntouched) {
  for (const char* emptied : {"", "\x1a", "0\r\n"}) {
    HostileWorld world;
    WritePathLikeGame(world);
    world.Put("game/circdb.dat", emptied);
    world.Put("game/card.ttl", emptied);
    const std::string mappings = ReadWhole(world.Path("game/wwcl.dat"));
    const std::string details = ReadWhole(world.Path("game/details.ttl"));
    RunBothTools(world);
    EXPECT_EQ(ReadWhole(world.Path("game/wwcl.dat")), mappings);
    EXPECT_EQ(ReadWhole(world.Path("game/details.ttl")), details);
  }
}

// A replaced file keeps its permission bits.
TEST(HostileFolder, SavesKeepPermissionBits) {
  HostileWorld world;
  WritePathLikeGame(world);
  const std::vector<std::pair<const char*, fs::perms>> modes = {
      {"game/brands.dat", fs::perms::owner_read | fs::perms::owner_write},
      {"game/wwcl.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
      {"game/details.ttl", fs::perms::owner_all | fs::perms::others_read},
      {"data/wclasses.dat", fs::perms::owner_read | fs::perms::owner_write},
  };
  for (const auto& [file, mode] : modes) fs::permissions(world.Path(file), mode);
  const std::string brands = Brands(world);
  RunBounded(world.Game(), AddBrand("New") + "close\n", kRankletArgs);
  EXPECT_NE(Brands(world), brands);  // replaced
  for (const auto& [file, mode] : modes)
    EXPECT_EQ(fs::status(world.Path(file)).permissions(), mode) << file;
}

// The history, a report or an export that cannot be written says so; the logs stay silent.
TEST(HostileFolder, HistoryAndReportsThatCannotBeWrittenSaySo) {
  HostileWorld world;
  WritePathLikeGame(world);
  world.Put("game/tempwlr", "a file where the history folder belongs\r\n");
  for (const char* folder : {"game/KAVRNKLT/ratings.tmp", "game/contenders.txt", "game/title.log",
                             "game/log.txt", "game/debug.log"})
    fs::create_directories(world.Path(folder));
  const BoundedRun chronix =
      RunBounded(world.Game(), Do("dump", chronix::id::kWrestlers) + "close\n", kChronixArgs);
  ExpectSound(chronix, "Chronix");
  ASSERT_EQ(Messages(chronix).size(), 1u) << chronix.output;
  EXPECT_NE(Messages(chronix)[0].find("The history could not be written completely"),
            std::string::npos);
  // The window still opened, on what was written.
  EXPECT_NE(chronix.LastDump(1093), nullptr);
  const BoundedRun ranklet = RunBounded(world.Game(),
                                        Do("click", ranklet::id::kExportRatings) +
                                            Do("select", ranklet::id::kTitleList, "0") +
                                            Do("click", ranklet::id::kLastDefenses) +
                                            Do("click", ranklet::id::kExportContenders) + "close\n",
                                        kRankletArgs);
  ExpectSound(ranklet, "Ranklet");
  const auto texts = Messages(ranklet);
  for (const char* file : {"ratings.tmp", "title.log", "contenders.txt"}) {
    bool told = false;
    for (const auto& text : texts)
      told = told || (text.find(file) != std::string::npos &&
                      text.find("could not be written") != std::string::npos);
    EXPECT_TRUE(told) << file << "\n" << ranklet.output;
  }
  EXPECT_EQ(texts.size(), 3u) << ranklet.output;  // nothing about the logs
}

// The append-only logs are bounded: one over 16 MiB is renamed to NAME.old (replacing an older
// one) before the run first appends to it; one at the bound, or one the run does not append
// to, stays as it is.
TEST(HostileFolder, LogsOverTheBoundStartAnew) {
  HostileWorld world;
  WritePathLikeGame(world);
  constexpr std::uintmax_t kBound = 16u << 20;
  const auto sized = [&](const std::string& rel, std::uintmax_t size) {
    world.Put(rel, "first line\r\n");
    fs::resize_file(world.Path(rel), size);  // sparse: quick to make
  };
  const char* logs[] = {"debug.log",   "parselog.txt", "titles.log",
                        "titles2.log", "log.txt",      "log2.txt"};
  for (const char* log : logs) sized(std::string("game/") + log, kBound + 1);
  sized("game/mylog.log", kBound);  // at the bound: kept
  world.Put("game/debug.log.old", "an older one\r\n");
  ExpectSound(RunBounded(world.Game(),
                         Do("click", chronix::id::kAllNames) +
                             Do("select", chronix::id::kWrestlers, "0") + "close\n",
                         kChronixArgs),
              "Chronix");
  ExpectSound(RunBounded(world.Game(),
                         Do("select", ranklet::id::kTitleList, "0") +
                             Do("select", ranklet::id::kTitleList, "1") + "close\n",
                         kRankletArgs),
              "Ranklet");
  int renamed = 0;
  for (const char* log : logs) {
    SCOPED_TRACE(log);
    const fs::path now = world.Path(std::string("game/") + log);
    const fs::path old = world.Path(std::string("game/") + log + ".old");
    if (fs::exists(old) && fs::file_size(old) == kBound + 1) {
      ++renamed;
      EXPECT_LT(fs::file_size(now), kBound);  // started anew with this run's lines
    } else {
      EXPECT_EQ(fs::file_size(now), kBound + 1);  // not appended to: left alone
    }
  }
  // The parse always writes its own logs; the contender ranking writes log.txt.
  EXPECT_GE(renamed, 3);
  EXPECT_EQ(fs::file_size(world.Path("game/debug.log.old")), kBound + 1);
  EXPECT_GE(fs::file_size(world.Path("game/mylog.log")), kBound);
  EXPECT_FALSE(fs::exists(world.Path("game/mylog.log.old")));
}

// SIGINT, SIGTERM and SIGHUP end a run as the close box would: the edits saved as one set,
// tempwlr emptied, the lock released. A second signal ends the run at once, and the set on disk
// is still the old one or the new one.
TEST(HostileFolder, SignalsEndTheRunAsTheCloseBoxWould) {
  const fs::path generator = KAV_TOOLS_DIR "/kav-gamegen";
  ASSERT_TRUE(fs::exists(generator));
  struct Case {
    int signal;
    const char* tool;
    const char* waitFor;  // the event after which the signal is sent
    bool twice;
  };
  for (const Case& c : {Case{SIGTERM, "KAVRNKLT", "\"prompt\"", false},
                        Case{SIGINT, "KAVCHRNX", "Parsing Cards", false},
                        Case{SIGHUP, "KAVCHRNX", "\"dialog\"", false},
                        Case{SIGTERM, "KAVRNKLT", "\"prompt\"", true}}) {
    SCOPED_TRACE(std::string(c.tool) + " signal " + std::to_string(c.signal) +
                 (c.twice ? " twice" : ""));
    TempDir dir;
    ASSERT_EQ(RunCommand(dir.Path(), {generator.string(), "--seed", "7", "--wrestlers", "300",
                                      "--cards", "2000", dir.Path().string()})
                  .exitCode,
              0);
    const fs::path game = dir.Path() / "game";
    const std::string oldBrands = ReadWhole(game / "brands.dat");
    const bool ranklet = std::string(c.tool) == "KAVRNKLT";
    const fs::path script =
        ScriptFile(ranklet ? AddBrand("Signal Brand") + "wait 30000\n" : "wait 30000\n");
    const fs::path output = Scratch("out.txt");
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = StartPlugin(game, script, {".\\plugins", c.tool, "1"}, output);
    while (ReadWhole(output).find(c.waitFor) == std::string::npos &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(30))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (c.twice) {
      // Two requests that reach the run together: sent while it is stopped (one signal of a kind
      // would merge with its like, so the second is SIGINT), both arrive when it goes on.
      kill(pid, SIGSTOP);
      kill(pid, c.signal);
      kill(pid, SIGINT);
      kill(pid, SIGCONT);
    } else {
      kill(pid, c.signal);
    }
    const int exitCode = Finish(pid);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    const std::string brands = ReadWhole(game / "brands.dat");
    if (c.twice) {
      EXPECT_TRUE(exitCode == 128 + c.signal || exitCode == 128 + SIGINT) << exitCode;
      EXPECT_TRUE(brands == oldBrands || brands == oldBrands + "Signal Brand\r\n") << brands;
    } else {
      EXPECT_EQ(exitCode, 0) << ReadWhole(output);
      if (ranklet) {
        EXPECT_EQ(brands, oldBrands + "Signal Brand\r\n");
      }
      std::error_code noFolder;
      EXPECT_TRUE(!fs::exists(game / "tempwlr") || fs::is_empty(game / "tempwlr", noFolder));
      EXPECT_TRUE(TemporariesBelow(dir.Path()).empty());
      // The lock went with the run.
      const int lock = open((game / "kavplugin.lck").c_str(), O_RDWR);
      EXPECT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
      close(lock);
    }
    std::error_code ec;
    fs::remove(output, ec);
  }
}

}  // namespace
}  // namespace kav::testing
