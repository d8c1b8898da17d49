#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/process.h"

namespace kav::platform {

bool StartDetached(const std::string& program, const std::string& argument) {
  // Fork twice so that the viewer is never waited for and leaves no zombie behind.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      const int devNull = open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
      }
      char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                      nullptr};
      execvp(argv[0], argv);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ProgramExists(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::optional<std::string> RawArgumentText() { return std::nullopt; }

void UseBinaryStandardOutput() {}

const char* DefaultViewer() { return "xdg-open"; }

bool SyncFile(std::FILE* file) { return fsync(fileno(file)) == 0; }

std::filesystem::path PathFromBytes(std::string_view bytes) {
  return std::filesystem::path(std::string(bytes));
}

std::string NameBytes(const std::filesystem::path& path) { return path.string(); }

std::FILE* OpenNativeFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace kav::platform
