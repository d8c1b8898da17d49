/*
 * Runs a program as a child process, captures what it prints and turns its JSON lines into events
 * that a test can query. PluginCommand supplies the words that start the plugin, RunPluginWords
 * and RunPluginScript add their arguments, and RunCommand spawns, feeds, drains and reaps the
 * child in that order. The events live in the returned PluginRun; Events, LastDump and Dump hand
 * out pointers or references into it, so the run must outlive them. HostPath translates paths the
 * plugin printed, and MovedFoldersLeft polls the game folder after a run.
 */
#include "support/run_plugin.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace kav::testing {

namespace {

// Reads both pipes to their ends at once: a child that fills one while the other is read would
// otherwise wait for ever.
void ReadBoth(int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* into[2] = {&out, &err};
  char buf[65536];
  for (int left = 2; left > 0;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // When the writer closes without more data, poll may report POLLHUP alone, so whatever is
      // set in revents leads to a read, which then returns 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;  // poll passes over it from now on
        --left;
      }
    }
  }
}

}  // namespace

const JsonValue& PluginRun::Dump(int id) const {
  // Static, so the reference returned for a missing dump stays valid. ADD_FAILURE marks the test
  // as failed but does not leave this function.
  static const JsonValue none;
  if (const JsonValue* last = LastDump(id)) return *last;
  ADD_FAILURE() << "the run printed no dump of control " << id << " (exit code " << exitCode
                << "); its output:\n"
                << output << "\nits errors:\n"
                << errors;
  return none;
}

std::vector<std::string> PluginCommand() {
  std::vector<std::string> words;
  if (const char* override = std::getenv("KAV_PLUGIN_EXE_OVERRIDE"); override && *override) {
    std::istringstream in(override);
    for (std::string w; in >> w;) words.push_back(w);
  } else {
    words.push_back(KAV_PLUGIN_EXE);
  }
  return words;
}

std::vector<const JsonValue*> PluginRun::Events(const std::string& kind) const {
  std::vector<const JsonValue*> found;
  for (const auto& e : events)
    if (e["event"].AsString() == kind) found.push_back(&e);
  return found;
}

const JsonValue* PluginRun::LastDump(int id) const {
  const JsonValue* last = nullptr;
  // The loop runs to the end, so a later dump replaces an earlier one.
  for (const auto& e : events)
    if (e["event"].AsString() == "dump" && e["id"].AsNumber() == id) last = &e;
  return last;
}

PluginRun RunCommand(const std::filesystem::path& workingFolder,
                     const std::vector<std::string>& argv,
                     const std::optional<std::string>& input) {
  // exitCode stays -1 when no child could be started, apart from the 0 to 255 of a normal exit.
  PluginRun run;
  int outPipe[2], errPipe[2], inPipe[2] = {-1, -1};
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return run;
  if (input && pipe(inPipe) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  if (input) {
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    // If the child kept its own copy of the write end, its standard input would not reach an end.
    posix_spawn_file_actions_addclose(&actions, inPipe[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copies of the write ends must go, or ReadBoth would wait for an end of file that
  // cannot come.
  close(outPipe[1]);
  close(errPipe[1]);
  if (input) {
    close(inPipe[0]);
    // The tests' inputs are short scripts, far below what a pipe holds; a plugin that ends
    // without reading them must not end the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    if (rc == 0 && !input->empty()) {
      [[maybe_unused]] const ssize_t written = write(inPipe[1], input->data(), input->size());
    }
    close(inPipe[1]);
  }
  if (rc != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return run;
  }
  // The pipes are drained before waitpid, because a child blocked on a full pipe would not exit.
  ReadBoth(outPipe[0], errPipe[0], run.output, run.errors);
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by signal 11 gives 128 + 11 = 139, as a shell reports it.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '{') run.events.push_back(ParseJson(line));
  }
  return run;
}

std::filesystem::path HostPath(const std::string& reported) {
  if (reported.size() < 3 || (reported[0] != 'Z' && reported[0] != 'z') || reported[1] != ':' ||
      reported[2] != '\\')
    return reported;
  // Wine finds a file whatever the letter case of its name, so each component is looked up
  // the same way.
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  std::filesystem::path path = "/";
  std::istringstream parts(reported.substr(3));
  for (std::string part; std::getline(parts, part, '\\');) {
    if (part.empty()) continue;
    std::filesystem::path next = path / part;
    std::error_code ec;
    if (!std::filesystem::exists(next, ec)) {
      for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        if (lower(entry.path().filename().string()) == lower(part)) next = entry.path();
    }
    path = next;
  }
  return path;
}

PluginRun RunPluginWords(const std::filesystem::path& workingFolder,
                         const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> argv = PluginCommand();
  argv.insert(argv.end(), args.begin(), args.end());
  // input is a string here, so the optional is set even when the text is empty: the child gets a
  // pipe that is closed at once, not /dev/null.
  return RunCommand(workingFolder, argv, input);
}

PluginRun RunPluginScript(const std::filesystem::path& workingFolder, const std::string& script,
                          const std::vector<std::string>& args) {
  const auto scriptFile =
      std::filesystem::temp_directory_path() /
      ("kav-script-" + std::to_string(getpid()) + "-" + std::to_string(rand()) + ".txt");
  {
    // The block closes the stream before the plugin starts, so the script is complete on disk by
    // then.
    std::ofstream out(scriptFile, std::ios::binary);
    out << script;
  }
  std::vector<std::string> argv = PluginCommand();
  argv.push_back("--script");
  argv.push_back(scriptFile.string());
  argv.insert(argv.end(), args.begin(), args.end());
  PluginRun run = RunCommand(workingFolder, argv);
  std::filesystem::remove(scriptFile);
  return run;
}

std::vector<std::string> MovedFoldersLeft(const std::filesystem::path& gameFolder) {
  std::vector<std::string> left;
  for (int i = 0; i < 300; ++i) {
    // Starting afresh in each round makes the result that of the last scan; 300 rounds of 100 ms
    // are the 30 s limit. A folder that cannot be opened yields an empty list at once.
    left.clear();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(gameFolder, ec), end; !ec && it != end;
         it.increment(ec))
      if (it->path().filename().string().find(".kavdel.") != std::string::npos)
        left.push_back(it->path().filename().string());
    if (left.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return left;
}

}  // namespace kav::testing
