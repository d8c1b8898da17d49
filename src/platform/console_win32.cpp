// The command-line tools' system calls on Windows.
#include <io.h>
#include <windows.h>

#include <system_error>

#include "platform/console.h"

namespace kav::platform {

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

std::filesystem::path ProgramPath() {
  wchar_t buffer[32768];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
  // Zero means the call failed; a length equal to the buffer's size means the path was cut short,
  // so neither yields a path.
  if (length == 0 || length >= 32768) return {};
  // The length leaves out the terminating zero, so exactly the path's characters are copied.
  return std::filesystem::path(std::wstring(buffer, length));
}

bool SetWorkingFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  return !ec;
}

std::string ArgumentBytes(std::string_view argument) { return std::string(argument); }

}  // namespace kav::platform
