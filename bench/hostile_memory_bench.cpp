// Peak memory of whole runs of the plugin on hostile game folders, against the bound the
// plugin keeps: four times the size of the files read plus 64 MB. Prints one line per folder
// and "RATIO hostile-memory <largest peak / its bound>" (at most 1 when the bound holds).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Peak resident set of one run, in bytes.
long long PeakOfRun(const fs::path& game, const std::string& script, const char* tool) {
  // Kept beside the game folder, not in it, so the plugin does not find the script among the
  // game's files.
  const fs::path scriptFile = game.parent_path() / "script.txt";
  // The temporary stream closes at the end of this statement, so the whole script is written
  // before the child starts.
  std::ofstream(scriptFile) << script;
  const std::string exe = KAV_TOOLS_DIR "/kavplugin";
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // The folder changes in the child alone; the parent stays where it was. A child that cannot
    // enter the folder ends with 126, one whose execl fails with 127, since execl returns only on
    // failure.
    if (chdir(game.c_str()) != 0) _exit(126);
    execl(exe.c_str(), exe.c_str(), "--script", scriptFile.c_str(), ".\\plugins", tool, "1",
          nullptr);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child. RUSAGE_CHILDREN would give the largest peak of all
  // children so far, so an early large run would hide the later ones.
  wait4(pid, &status, 0, &usage);
  // Linux counts ru_maxrss in units of 1024 bytes.
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}

long long SizeOfFiles(const fs::path& top) {
  long long total = 0;
  for (const auto& e : fs::recursive_directory_iterator(top))
    if (e.is_regular_file()) total += static_cast<long long>(e.file_size());
  return total;
}

// Builds the whole content in memory with fill, which starts from an empty string, then writes it
// in one go, creating missing parent folders first.
void Write(const fs::path& p, const std::function<void(std::string&)>& fill) {
  fs::create_directories(p.parent_path());
  std::string bytes;
  fill(bytes);
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

int main() {
  const fs::path top =
      fs::temp_directory_path() / ("kav-hostile-memory-" + std::to_string(getpid()));
  struct Folder {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  constexpr int kRoster = 2000;
  const auto roster = [](const fs::path& game) {
    Write(game / "circdb.dat", [](std::string& b) {
      // The first line is the wrestler count and must agree with the loop below. Each wrestler
      // then takes 18 lines: name, two numbers and 15 dashes.
      b = std::to_string(kRoster) + "\r\n";
      for (int i = 0; i < kRoster; ++i) {
        b += "Wrestler Name " + std::to_string(i) + "\r\n0\r\n5\r\n";
        for (int k = 0; k < 15; ++k) b += "-\r\n";
      }
    });
    // An empty data folder next to the game folder, where paths starting with "..\data" lead.
    fs::create_directories(game.parent_path() / "data");
  };
  const std::vector<Folder> folders = {
      {"card.pts of a million records naming roster wrestlers",
       [&](const fs::path& game) {
         roster(game);
         Write(game / "card.pts", [](std::string& b) {
           for (int i = 0; i < 1000000; ++i)
             b += "Wrestler Name " + std::to_string(i % kRoster) +
                  "\r\n900\r\n3\r\n2\r\n1\r\n0\r\n1\r\n";
         });
       }},
      {"card.pts of a million tag records",
       [&](const fs::path& game) {
         roster(game);
         Write(game / "card.pts", [](std::string& b) {
           // The partner is the next roster number, wrapping at the end: record 1999 pairs
           // wrestler 1999 with wrestler 0.
           for (int i = 0; i < 1000000; ++i)
             b += "Wrestler Name " + std::to_string(i % kRoster) + " and Wrestler Name " +
                  std::to_string((i + 1) % kRoster) + "\r\n900\r\n3\r\n2\r\n1\r\n0\r\n1\r\n";
         });
       }},
      {"circdb.dat of a million wrestlers",
       [&](const fs::path& game) {
         Write(game / "circdb.dat", [](std::string& b) {
           b = "1000000\r\n";
           for (int i = 0; i < 1000000; ++i) {
             b += "W" + std::to_string(i) + "\r\n0\r\n5\r\n";
             for (int k = 0; k < 15; ++k) b += "-\r\n";
           }
         });
         Write(game / "card.pts", [](std::string& b) {
           // Every seventh wrestler gets a record, 142,858 in all, and each name is also in
           // circdb.dat.
           for (int i = 0; i < 1000000; i += 7)
             b += "W" + std::to_string(i) + "\r\n9\r\n3\r\n2\r\n1\r\n0\r\n1\r\n";
         });
         fs::create_directories(game.parent_path() / "data");
       }},
      {"card.ttl of 20000 titles",
       [&](const fs::path& game) {
         Write(game / "card.ttl", [](std::string& b) {
           b = "20000\r\n";
           for (int i = 0; i < 20000; ++i) b += "vacant\r\nT" + std::to_string(i) + "\r\n1\r\n";
         });
         fs::create_directories(game.parent_path() / "data");
       }},
      {"a 64 MB line in circdb.dat",
       [&](const fs::path& game) {
         Write(game / "circdb.dat", [](std::string& b) {
           b = "1\r\n" + std::string(64u << 20, 'x') + "\r\n0\r\n5\r\n";
         });
         fs::create_directories(game.parent_path() / "data");
       }},
  };
  double worst = 0;
  for (const Folder& f : folders) {
    // Each folder starts from nothing, so files of the previous one neither count towards the
    // bound nor reach the plugin.
    fs::remove_all(top);
    const fs::path game = top / "game";
    fs::create_directories(game);
    f.make(game);
    // Taken before the first run, so the script file and whatever the runs write do not raise the
    // bound.
    const long long read = SizeOfFiles(top);
    // For the 64 MB line the files hold 67,108,875 bytes, so the bound is 4 * 67,108,875 +
    // 67,108,864 = 335,544,364 bytes, printed as 335.5 MB because the output divides by 1e6.
    const long long bound = 4 * read + (64ll << 20);
    long long peak = 0;
    // Both tools run on the same folder, the second as the first left it, and the larger peak
    // counts.
    for (const char* tool : {"KAVRNKLT", "KAVCHRNX"})
      peak = std::max(peak, PeakOfRun(game, "close\n", tool));
    const double ratio = static_cast<double>(peak) / static_cast<double>(bound);
    worst = std::max(worst, ratio);
    std::printf("%-56s files %6.1f MB  peak %7.1f MB  bound %7.1f MB  %.2f\n", f.name,
                static_cast<double>(read) / 1e6, static_cast<double>(peak) / 1e6,
                static_cast<double>(bound) / 1e6, ratio);
  }
  fs::remove_all(top);
  std::printf("RATIO hostile-memory %.2f\n", worst);
  return 0;
}
