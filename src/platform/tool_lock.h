// The lock that keeps one plugin tool per game: held on a file in the running game's folder for
// the whole run, and released by the system when the process ends, however it ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kav::platform {

inline constexpr std::string_view kToolLockName = "kavplugin.lck";

class ToolLock {
 public:
  enum class Result {
    Held,           // this run holds the lock until it ends
    HeldByAnother,  // another run holds it: this one must not touch the game
    NotPossible,    // the lock file cannot be made (a read-only folder, say): no lock is held
  };

  ToolLock() = default;
  ~ToolLock();
  ToolLock(const ToolLock&) = delete;
  ToolLock& operator=(const ToolLock&) = delete;

  // Takes the lock on that file, creating it when missing; never waits.
  Result Take(const std::filesystem::path& file);

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace kav::platform
