// The Windows side of process.h: CreateProcess for the viewer, and file names in the system's
// ANSI code page (the game's texts are bytes of that code page, so names pass unchanged).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/process.h"
#include "platform/whole_file_read.h"

namespace kav::platform {

namespace {

std::wstring Widen(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n,
                      nullptr, nullptr);
  return bytes;
}

// One argument in double quotes as the C runtime's command-line parser reads it back:
// backslashes are literal except before a quote, where they (and the quote) are escaped.
std::string QuoteArgument(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

// The program file for a bare program name, looked up in the system folders only, so that a
// "notepad.exe" lying in the game's folder is never the one started.
std::string SystemProgram(const std::string& program) {
  if (program.find_first_of("\\/:") != std::string::npos) return program;
  const std::string file = program + ".exe";
  char folder[MAX_PATH];
  for (UINT (*where)(LPSTR, UINT) : {&GetSystemDirectoryA, &GetWindowsDirectoryA}) {
    const UINT n = where(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) continue;
    const std::string candidate = std::string(folder, n) + "\\" + file;
    if (GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) return candidate;
  }
  return {};
}

}  // namespace

bool StartDetached(const std::string& program, const std::string& argument) {
  const std::string application = SystemProgram(program);
  if (application.empty()) return false;
  // The program's own name as the first word, then the quoted argument:
  // "notepad " + the file name.
  std::string commandLine = program + " " + QuoteArgument(argument);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

std::optional<std::string> RawArgumentText() {
  const char* p = GetCommandLineA();
  if (!p) return std::nullopt;
  // The program's name: quoted up to the closing quote, else up to the first blank.
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return std::string(p);
}

void UseBinaryStandardOutput() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

const char* DefaultViewer() { return "notepad"; }

std::filesystem::path RunningExecutable() {
  wchar_t exe[32768];
  const DWORD n = GetModuleFileNameW(nullptr, exe, static_cast<DWORD>(std::size(exe)));
  if (n == 0 || n >= std::size(exe)) return {};
  return std::filesystem::path(std::wstring(exe, n));
}

std::filesystem::path InstalledDataFile(std::string_view name) {
  wchar_t exe[32768];
  const DWORD n = GetModuleFileNameW(nullptr, exe, static_cast<DWORD>(std::size(exe)));
  if (n == 0 || n >= std::size(exe)) return {};
  std::filesystem::path file =
      std::filesystem::path(std::wstring(exe, n)).parent_path() / PathFromBytes(name);
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

bool ProgramExists(const std::string& program) {
  if (program.empty()) return false;
  const std::wstring name = Widen(program);
  wchar_t found[MAX_PATH];
  return SearchPathW(nullptr, name.c_str(), L".exe", MAX_PATH, found, nullptr) > 0;
}

bool SyncFile(std::FILE* file) {
  const intptr_t handle = _get_osfhandle(_fileno(file));
  return handle != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(handle));
}

std::filesystem::path PathFromBytes(std::string_view bytes) {
  return std::filesystem::path(Widen(bytes));
}

std::string NameBytes(const std::filesystem::path& path) { return Narrow(path.native()); }

bool ListFolderNames(const std::filesystem::path& folder, std::vector<std::string>& names) {
  // The system's listing tells each entry's type with its name.
  std::vector<char> folders;
  return ListFolderNames(folder, names, folders);
}

bool ListFolderNames(const std::filesystem::path& folder, std::vector<std::string>& names,
                     std::vector<char>& folders) {
  std::error_code ec;
  for (std::filesystem::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
    names.push_back(NameBytes(d->path().filename()));
    std::error_code typeEc;
    folders.push_back(d->is_directory(typeEc) ? 1 : 0);
  }
  return !ec;
}

std::FILE* OpenNativeFile(const std::filesystem::path& path, const char* mode) {
  return _wfopen(path.c_str(), Widen(mode).c_str());
}

bool ReadInputFile(const std::filesystem::path& path, std::string& bytes, std::string& reason) {
  bytes.clear();
  std::FILE* f = OpenNativeFile(path, "rb");
  if (f == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
  const bool ok = !std::ferror(f);
  if (!ok) reason = std::strerror(errno);
  std::fclose(f);
  return ok;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  // The size the folder gives also tells a plain file.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::FILE* f = ec ? nullptr : OpenNativeFile(path, "rb");
  if (f == nullptr) {
    bytes.clear();
    return false;
  }
  const bool ok = FillWithWholeFile(bytes, size, [f](char* to, std::size_t n) -> std::int64_t {
    const std::size_t got = std::fread(to, 1, n, f);
    return got > 0 ? static_cast<std::int64_t>(got) : std::ferror(f) ? -1 : 0;
  });
  std::fclose(f);
  return ok;
}

void HintReadAhead(const std::filesystem::path&) {}  // the system reads ahead on its own

bool CutFile(std::FILE* file, std::uint64_t size) {
  return _chsize_s(_fileno(file), static_cast<long long>(size)) == 0;
}

bool WritePieces(std::FILE* file, std::span<const std::string_view> pieces) {
  for (std::string_view piece : pieces)
    if (!piece.empty() && std::fwrite(piece.data(), 1, piece.size(), file) != piece.size())
      return false;
  return true;
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::FILE* CreateNewFile(const std::filesystem::path& path, const std::filesystem::path& like) {
  // Windows keeps no permission bits of this kind; the read-only attribute is not copied, since
  // the file must be written and later replaced.
  (void)like;
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    DeleteFileW(path.c_str());
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "wb");
  if (!file) {
    _close(fd);
    DeleteFileW(path.c_str());
  }
  return file;
}

// MoveFileEx with MOVEFILE_WRITE_THROUGH returns once the rename is on the disk.
bool SyncFolder(const std::filesystem::path&) { return true; }

bool IsLinkEntry(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int CurrentProcessId() { return static_cast<int>(GetCurrentProcessId()); }

bool ProcessRunning(int id) {
  if (id <= 0) return true;
  const HANDLE process =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

std::string LastErrorText() {
  const DWORD error = GetLastError();
  if (error == 0) return std::strerror(errno);
  char text[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, 0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == '.')) --n;
  return n > 0 ? std::string(text, n) : "system error " + std::to_string(error);
}

}  // namespace kav::platform
