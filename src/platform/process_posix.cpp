#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

bool SyncFile(std::FILE* file) { return fsync(fileno(file)) == 0; }

}  // namespace kav::platform
