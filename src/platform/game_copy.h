// A private copy of the files a game's engines read, for runs that must leave the player's
// folders exactly as they are: whatever the engines write lands in the copy.
#pragma once

#include <filesystem>
#include <string>

namespace kav::platform {

// A folder of our own under the system's temporary folder, removed with everything in it when
// the object goes. Path() is empty when it could not be made.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Copies what the engines read of the running game in gameFolder into into: the game folder's
// files (its logs, reports and history folder left out) and its plugin data folders as
// into/game, the shared data folder beside it as into/data and the game's settings beside it
// (kav.cnf). Returns into/game, or an empty path with the reason in error.
std::filesystem::path CopyGameForReading(const std::filesystem::path& gameFolder,
                                         const std::filesystem::path& into, std::string& error);

}  // namespace kav::platform
