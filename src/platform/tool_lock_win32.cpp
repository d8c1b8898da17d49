// The Windows side of tool_lock.h: LockFileEx on the lock file.
#include <windows.h>

#include "platform/tool_lock.h"

namespace kav::platform {

// Locks the first byte of the file through a handle that stays open while the lock is to last.
// Take keeps the handle only on success, so after a failure the destructor has nothing to close.
ToolLock::~ToolLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

ToolLock::Result ToolLock::Take(const std::filesystem::path& file) {
  // Sharing lets a second run open the file too, so that LockFileEx can tell it the lock is held.
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Result::NotPossible;
  OVERLAPPED where{};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Result::HeldByAnother
                                                                      : Result::NotPossible;
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  return Result::Held;
}

}  // namespace kav::platform
