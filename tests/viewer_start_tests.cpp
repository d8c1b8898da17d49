// The text viewer and the help page with file names that a shell would take apart: blanks,
// quotes, ";", "$(...)" and backticks reach the viewer as one argument, byte for byte, and
// nothing in them is ever run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "platform/process.h"
#include "ranklet/control_ids.h"
#include "support/run_plugin.h"
#include "support/temp_dir.h"

namespace kav::testing {
namespace {

namespace fs = std::filesystem;

// Names that a shell would split, quote, chain or expand. Each command would leave a file
// "pwned..." behind if it ever ran.
const std::vector<std::string> kAwkwardNames = {
    "two words.txt",
    "it's \"quoted\".txt",
    "semi;colon; touch pwned-semicolon.txt",
    "$(touch pwned-dollar).txt",
    "`touch pwned-backtick`.txt",
    "a && touch pwned-and | cat > pwned-pipe.txt",
    "tab\tand\nnewline.txt",
};

// A viewer that writes how many arguments it got and each of them, NUL-ended, to a file.
class RecordingViewer {
 public:
  RecordingViewer() {
    program_ = dir_.Path() / "viewer";
    record_ = dir_.Path() / "argv";
    std::ofstream out(program_);
    out << "#!/bin/sh\n"
        << "{ printf '%s\\0' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > '"
        << (record_.string() + ".part") << "'\n"
        << "mv '" << record_.string() << ".part' '" << record_.string() << "'\n";
    out.close();
    fs::permissions(program_, fs::perms::owner_all);
  }

  const fs::path& Program() const { return program_; }

  // The arguments of the next start, waiting for the detached viewer to write them.
  std::vector<std::string> TakeArguments() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(record_) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(record_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    in.close();
    fs::remove(record_);
    std::vector<std::string> fields;
    std::string field;
    for (char c : bytes.str()) {
      if (c == '\0') {
        fields.push_back(field);
        field.clear();
      } else {
        field.push_back(c);
      }
    }
    if (fields.empty() || fields.front() != std::to_string(fields.size() - 1)) return {};
    return {fields.begin() + 1, fields.end()};
  }

 private:
  TempDir dir_;
  fs::path program_;
  fs::path record_;
};

bool AnythingPwned(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind("pwned", 0) == 0) return true;
  return false;
}

// The working folder of the test process, where a shell started by it would run the commands.
struct InFolder {
  explicit InFolder(const fs::path& folder) : old(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(old); }
  fs::path old;
};

TEST(ViewerStart, TheFileNameIsOneArgumentAndNothingRuns) {
  RecordingViewer viewer;
  TempDir here;
  InFolder cd(here.Path());
  for (const std::string& name : kAwkwardNames) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(platform::StartDetached(viewer.Program().string(), name));
    EXPECT_EQ(viewer.TakeArguments(), std::vector<std::string>{name});
  }
  EXPECT_FALSE(AnythingPwned(here.Path()));
}

TEST(ViewerStart, KavViewerGetsTheFileOfTheWorkingFolder) {
  RecordingViewer viewer;
  TempDir game;
  InFolder cd(game.Path());
  const char* old = std::getenv("KAV_VIEWER");
  const std::string saved = old ? old : "";
  setenv("KAV_VIEWER", viewer.Program().c_str(), 1);
  {
    platform::FileSystem files(game.Path());
    for (const std::string& name : kAwkwardNames) {
      SCOPED_TRACE(name);
      // Log lines waiting for the file reach it before the viewer starts.
      files.AppendLogLine("shown", name);
      files.StartViewer(name);
      const auto args = viewer.TakeArguments();
      ASSERT_EQ(args.size(), 1u);
      EXPECT_EQ(fs::path(args[0]), game.Path() / name);
      EXPECT_EQ(game.Read(name), "shown\r\n");
    }
  }
  if (old)
    setenv("KAV_VIEWER", saved.c_str(), 1);
  else
    unsetenv("KAV_VIEWER");
  EXPECT_FALSE(AnythingPwned(game.Path()));
}

TEST(ViewerStart, AViewerThatCannotStartIsPassedOver) {
  EXPECT_FALSE(platform::StartDetached("/nonexistent/viewer; touch pwned", "x"));
}

// The help page is found from the host's plugin path: whatever that path holds is part of the
// page's name, not a command. (The host's argument text is cut at blanks, so the path holds
// none.)
TEST(HelpPage, AHostPathWithShellCharactersStaysAName) {
  TempDir dir;
  dir.Write("game/circdb.dat", "");
  for (const std::string host :
       {".\\$(id>pwned-help)", ".\\`id>pwned-tick`", ".\\a;id>pwned-semi", ".\\it's\"here\""}) {
    SCOPED_TRACE(host);
    const PluginRun run = RunPluginScript(
        dir.Path() / "game", "click " + std::to_string(ranklet::id::kBrowseHelp) + "\n",
        {host, "KAVRNKLT", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto help = run.Events("help");
    ASSERT_EQ(help.size(), 1u) << run.output;
    const std::string page = (*help[0])["page"].AsString();
    EXPECT_NE(page.find(host.substr(2)), std::string::npos) << page;
    EXPECT_TRUE(page.ends_with("readmewc.htm")) << page;
  }
  EXPECT_FALSE(AnythingPwned(dir.Path()));
}

}  // namespace
}  // namespace kav::testing
