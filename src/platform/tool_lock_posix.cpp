// The POSIX side of tool_lock.h: flock on the lock file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/tool_lock.h"

namespace kav::platform {

// Holds an exclusive flock on the opened file for as long as its descriptor stays open. Take
// stores the descriptor only once the lock is held, so after a failed attempt the destructor has
// nothing to close.
ToolLock::~ToolLock() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

ToolLock::Result ToolLock::Take(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return Result::NotPossible;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return Result::NotPossible;
  }
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // errno is read before close, which may overwrite it.
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    return taken ? Result::HeldByAnother : Result::NotPossible;
  }
  handle_ = fd;
  return Result::Held;
}

}  // namespace kav::platform
