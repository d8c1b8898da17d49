// The POSIX side of folder_cleaner.h: the cleaner is our own executable, spawned in a session of
// its own and held on its standard input, a pipe whose end-of-file releases it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/folder_cleaner.h"

extern char** environ;

namespace kav::platform {

namespace {

// Whether a listed entry is a folder itself (a link never counts as one).
bool IsFolderEntry(DIR* dir, const dirent* entry) {
#ifdef DT_DIR
  if (entry->d_type != DT_UNKNOWN) return entry->d_type == DT_DIR;
#endif
  struct stat status {};
  return fstatat(dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(status.st_mode);
}

bool IsDotEntry(const char* n) {
  return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

}  // namespace

FolderCleaner::~FolderCleaner() { Release(); }

bool FolderCleaner::Start(const std::filesystem::path& program, const std::filesystem::path& folder,
                          std::string_view name) {
  const std::string exe = program.string();
  if (exe.empty()) return false;
  int hold[2];
  if (pipe2(hold, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // Standard input is the hold; nothing else of this run's reaches it: not the output pipes of
  // whoever waits for this run, nor the lock.
  posix_spawn_file_actions_adddup2(&actions, hold[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // A session of its own: the terminal's Ctrl+C or hang-up that ends this run does not end it.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string word(kCleanerWord), folderName(name);
  char* argv[] = {const_cast<char*>(exe.c_str()), word.data(), folderName.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(hold[0]);
  if (spawned != 0) {
    close(hold[1]);
    return false;
  }
  id_ = static_cast<int>(pid);
  hold_ = hold[1];
  return true;
}

void FolderCleaner::Release() {
  if (hold_ < 0) return;
  close(static_cast<int>(hold_));
  hold_ = -1;
}

int RunFolderCleaner(std::string_view name) {
  if (!IsPlainFolderName(name)) return 2;
  // Held until the run that started it closes the pipe (or ends).
  for (char byte;;) {
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
  // The next run's start and parse come first.
  setpriority(PRIO_PROCESS, 0, 10);
  return DeleteFolderAndItsFiles(".", MovedFolderName(name, static_cast<int>(getpid()))) ? 0 : 1;
}

bool DeleteFolderAndItsFiles(const std::filesystem::path& parent, std::string_view folder) {
  const int parentFd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return false;
  const std::string folderName(folder);
  // The folder itself is never followed when it is a link; every file is removed through it.
  const int fd =
      openat(parentFd, folderName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    close(parentFd);
    return false;
  }
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    close(parentFd);
    return false;
  }
  std::vector<std::string> files;
  while (const dirent* entry = readdir(dir)) {
    if (IsDotEntry(entry->d_name)) continue;
    if (!IsFolderEntry(dir, entry)) files.emplace_back(entry->d_name);
  }
  for (const std::string& file : files) unlinkat(dirfd(dir), file.c_str(), 0);
  closedir(dir);
  const bool gone = unlinkat(parentFd, folderName.c_str(), AT_REMOVEDIR) == 0;
  close(parentFd);
  return gone;
}

FolderShape ShapeOfFolder(const std::filesystem::path& folder) {
  FolderShape shape;
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return shape;
  // Where the system counts a folder's subfolders in its links (2 and one per subfolder), a
  // folder of 2 links holds none, and its first entry tells the rest: a listing of thousands of
  // names is spared.
  const bool noSubfolders = status.st_nlink == 2;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return shape;
  shape.readable = true;
  while (const dirent* entry = readdir(dir)) {
    if (IsDotEntry(entry->d_name)) continue;
    if (!noSubfolders && IsFolderEntry(dir, entry)) {
      shape.subfolders = true;
      break;
    }
    shape.files = true;
    if (noSubfolders) break;
  }
  closedir(dir);
  return shape;
}

}  // namespace kav::platform
