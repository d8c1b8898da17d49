// The POSIX side of platform/: processes, whole-file reads and folder listings.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/process.h"
#include "platform/whole_file_read.h"

namespace kav::platform {

bool StartDetached(const std::string& program, const std::string& argument) {
  // Fork twice so that the viewer is never waited for and leaves no zombie behind. A pipe that
  // closes on exec tells whether the program could be started: it reaches end-of-file when the
  // program runs, and carries a byte when it could not be executed.
  int started[2];
  if (pipe2(started, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(started[0]);
    close(started[1]);
    return false;
  }
  if (child == 0) {
    close(started[0]);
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
      const char failed = 1;
      [[maybe_unused]] const auto ignored = write(started[1], &failed, 1);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(started[1]);
  int status = 0;
  waitpid(child, &status, 0);
  char failed = 0;
  ssize_t n;
  do {
    n = read(started[0], &failed, 1);
  } while (n < 0 && errno == EINTR);
  close(started[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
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

std::filesystem::path RunningExecutable() {
  // The file's own path where it is still there (a process list then names the program), else
  // the link of the process itself, which leads to the file even when its path has changed.
  std::error_code ec;
  const std::filesystem::path self = "/proc/self/exe";
  std::filesystem::path file = std::filesystem::read_symlink(self, ec);
  if (!ec && std::filesystem::is_regular_file(file, ec)) return file;
  return std::filesystem::exists(self, ec) ? self : std::filesystem::path();
}

std::filesystem::path InstalledDataFile(std::string_view name) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  std::filesystem::path file =
      exe.parent_path().parent_path() / "share" / "kavplugin" / std::string(name);
  return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

bool SyncFile(std::FILE* file) { return fsync(fileno(file)) == 0; }

std::filesystem::path PathFromBytes(std::string_view bytes) {
  return std::filesystem::path(std::string(bytes));
}

std::string NameBytes(const std::filesystem::path& path) { return path.string(); }

namespace {

// The entries of a folder ("." and ".." left out) handed to onEntry(dir, entry) in the order the
// system lists them; false when the folder cannot be read.
template <typename OnEntry>
bool ForEachEntry(const std::filesystem::path& folder, OnEntry&& onEntry) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (!(name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))))
      onEntry(dir, entry);
    errno = 0;  // what onEntry did is no failure of the listing
  }
  const bool ok = errno == 0;
  ::closedir(dir);
  return ok;
}

}  // namespace

// Read with the system's own calls: a listing of a game folder (thousands of card files) then
// makes no path object per entry.
bool ListFolderNames(const std::filesystem::path& folder, std::vector<std::string>& names) {
  return ForEachEntry(folder,
                      [&](DIR*, const dirent* entry) { names.emplace_back(entry->d_name); });
}

bool ListFolderNames(const std::filesystem::path& folder, std::vector<std::string>& names,
                     std::vector<char>& folders) {
  return ForEachEntry(folder, [&](DIR* dir, const dirent* entry) {
    const char* name = entry->d_name;
    bool isFolder = false;
#ifdef DT_DIR
    if (entry->d_type == DT_DIR) {
      isFolder = true;
    } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
#endif
    {
      // A link counts as what it leads to; the system does not always tell an entry's type.
      struct stat status {};
      isFolder = ::fstatat(::dirfd(dir), name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }
    names.emplace_back(name);
    folders.push_back(isFolder ? 1 : 0);
  });
}

// Only plain files are opened, and without waiting: a pipe put where a log or a game file
// belongs would otherwise hang the plugin in the open call, and a device would be read for
// ever. Writes never follow a link in the last part of the path: a link put where a log or a
// save goes would otherwise lead the write out of the game folder.
std::FILE* OpenNativeFile(const std::filesystem::path& path, const char* mode) {
  const std::string_view m(mode);
  int flags = O_CLOEXEC | O_NONBLOCK;
  if (m.starts_with("r+"))
    flags |= O_RDWR | O_NOFOLLOW;  // an existing file written over from its start
  else if (m.starts_with('r'))
    flags |= O_RDONLY;
  else if (m.starts_with('a'))
    flags |= O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW;
  else
    flags |= O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}

bool ReadInputFile(const std::filesystem::path& path, std::string& bytes, std::string& reason) {
  bytes.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      reason = std::strerror(errno);
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  // Opened as OpenNativeFile opens a file to read (only a plain file, without waiting), but read
  // with the system's own calls: a game's file is read in a few calls, which a ranking does for
  // every card file of the archive. On a plain file O_NONBLOCK changes nothing.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    bytes.clear();
    return false;
  }
  struct stat status {};
  bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (ok) {
    ok = FillWithWholeFile(bytes, static_cast<std::uint64_t>(status.st_size),
                           [fd](char* to, std::size_t n) -> std::int64_t {
                             ssize_t got;
                             do {
                               got = ::read(fd, to, n);
                             } while (got < 0 && errno == EINTR);
                             return got;
                           });
  } else {
    bytes.clear();
  }
  close(fd);
  return ok;
}

void HintReadAhead(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
  ::close(fd);
}

bool CutFile(std::FILE* file, std::uint64_t size) {
  return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

bool WritePieces(std::FILE* file, std::span<const std::string_view> pieces) {
  if (std::fflush(file) != 0) return false;
  const int fd = fileno(file);
  // writev takes at most IOV_MAX pieces a call and may write fewer bytes than asked.
  std::vector<iovec> io;
  io.reserve(std::min<std::size_t>(pieces.size(), IOV_MAX));
  std::size_t next = 0;
  std::size_t offset = 0;  // bytes of pieces[next] already written
  while (next < pieces.size()) {
    io.clear();
    for (std::size_t i = next; i < pieces.size() && io.size() < IOV_MAX; ++i) {
      const std::string_view piece = i == next ? pieces[i].substr(offset) : pieces[i];
      if (!piece.empty()) io.push_back({const_cast<char*>(piece.data()), piece.size()});
    }
    if (io.empty()) break;
    const ssize_t n = writev(fd, io.data(), static_cast<int>(io.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    std::size_t left = static_cast<std::size_t>(n);
    while (next < pieces.size() && left >= pieces[next].size() - offset) {
      left -= pieces[next].size() - offset;
      offset = 0;
      ++next;
    }
    offset += left;
  }
  return true;
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::FILE* CreateNewFile(const std::filesystem::path& path, const std::filesystem::path& like) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (lstat(like.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
      fchmod(fd, status.st_mode & 07777) != 0) {
    const int saved = errno;
    close(fd);
    unlink(path.c_str());
    errno = saved;
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(path.c_str());
  }
  return file;
}

bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

bool IsLinkEntry(const std::filesystem::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

int CurrentProcessId() { return static_cast<int>(getpid()); }

bool ProcessRunning(int id) {
  if (id <= 0) return true;
  return kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

std::string LastErrorText() { return std::strerror(errno); }

}  // namespace kav::platform
