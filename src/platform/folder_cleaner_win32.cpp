// The Windows side of folder_cleaner.h: the cleaner is our own executable, created suspended
// with no window and no handle of ours, and released by resuming it.
#include <windows.h>

#include <string>

#include "platform/folder_cleaner.h"
#include "platform/process.h"

namespace kav::platform {

namespace {

// Calls what with each entry of the folder ("." and ".." left out); false when it cannot be read.
template <typename OnEntry>
bool ForEachEntry(const std::filesystem::path& folder, OnEntry&& onEntry) {
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW((folder / L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    const std::wstring_view n = found.cFileName;
    if (n == L"." || n == L"..") continue;
    // A folder, or a link or junction to one, is a folder here (never entered).
    if (!onEntry(std::wstring(n), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) break;
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return true;
}

}  // namespace

FolderCleaner::~FolderCleaner() { Release(); }

bool FolderCleaner::Start(const std::filesystem::path& program, const std::filesystem::path& folder,
                          std::string_view name) {
  if (program.empty()) return false;
  std::wstring commandLine = L"\"" + program.native() + L"\" " +
                             PathFromBytes(kCleanerWord).native() + L" " +
                             PathFromBytes(name).native();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // No handle is inherited (the lock, the output pipes of whoever waits for this run), no console
  // or window is made, and a Ctrl+C of this run's console does not reach it.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP, nullptr,
                      folder.c_str(), &startup, &process))
    return false;
  CloseHandle(process.hProcess);
  id_ = static_cast<int>(process.dwProcessId);
  hold_ = reinterpret_cast<std::intptr_t>(process.hThread);
  return true;
}

void FolderCleaner::Release() {
  if (hold_ == -1) return;
  const HANDLE thread = reinterpret_cast<HANDLE>(hold_);
  ResumeThread(thread);
  CloseHandle(thread);
  hold_ = -1;
}

int RunFolderCleaner(std::string_view name) {
  if (!IsPlainFolderName(name)) return 2;
  // The next run's start and parse come first.
  SetPriorityClass(GetCurrentProcess(), BELOW_NORMAL_PRIORITY_CLASS);
  return DeleteFolderAndItsFiles(".", MovedFolderName(name, CurrentProcessId())) ? 0 : 1;
}

bool DeleteFolderAndItsFiles(const std::filesystem::path& parent, std::string_view folder) {
  const std::filesystem::path path = parent / PathFromBytes(folder);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  std::vector<std::wstring> files;
  ForEachEntry(path, [&](std::wstring name, bool isFolder) {
    if (!isFolder) files.push_back(std::move(name));
    return true;
  });
  // DeleteFileW removes a link itself, never what it leads to.
  for (const std::wstring& file : files) DeleteFileW((path / file).c_str());
  return RemoveDirectoryW(path.c_str()) != 0;
}

FolderShape ShapeOfFolder(const std::filesystem::path& folder) {
  FolderShape shape;
  shape.readable = ForEachEntry(folder, [&](const std::wstring&, bool isFolder) {
    if (isFolder) {
      shape.subfolders = true;
      return false;
    }
    shape.files = true;
    return true;
  });
  return shape;
}

}  // namespace kav::platform
