// The command-line tools' system calls on POSIX systems.
#include <unistd.h>

#include <system_error>

#include "platform/console.h"
#include "platform/cp1252.h"

namespace kav::platform {

// isatty gives 1 only for a terminal, so a pipe or a redirected file counts as none.
bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

std::filesystem::path ProgramPath() {
  std::error_code ec;
  // The link /proc/self/exe leads to the running executable; the overload with an error code keeps
  // a failed read from throwing.
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

bool SetWorkingFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  return !ec;
}

std::string ArgumentBytes(std::string_view argument) { return Utf8ToCp1252(argument); }

}  // namespace kav::platform
