// Deleting a folder's files after the run has ended: a process of our own executable, started
// held, deletes the files of a folder named after its process id and then the folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kav::platform {

// The word that makes the executable a cleaner (never typed by a user, never shown in the help).
inline constexpr std::string_view kCleanerWord = "--kav-delete-moved-folder";
// Marks a folder that a cleaner deletes: the folder's old name, this, the cleaner's process id.
inline constexpr std::string_view kMovedFolderMark = ".kavdel.";

// The name a folder called `name` gets when the cleaner of that process id is to delete it.
std::string MovedFolderName(std::string_view name, int cleanerId);
// The process id in a moved folder's name when it is one of `name`'s; 0 when it is none.
int MovedFolderCleaner(std::string_view name, std::string_view entry);
// A name of one folder, no path: not empty, no separator, not "." or "..".
bool IsPlainFolderName(std::string_view name);

// One cleaner, started held in a folder: it waits until Release (or until this process ends),
// then deletes the files of its folder there, MovedFolderName(name, Id()), and the folder when
// that is then empty. A folder that is not there at that moment leaves it nothing to do.
class FolderCleaner {
 public:
  FolderCleaner() = default;
  ~FolderCleaner();  // releases it
  FolderCleaner(const FolderCleaner&) = delete;
  FolderCleaner& operator=(const FolderCleaner&) = delete;

  // Starts program (this plugin's executable) as the cleaner of `name` in folder; false when it
  // could not be started.
  bool Start(const std::filesystem::path& program, const std::filesystem::path& folder,
             std::string_view name);
  int Id() const { return id_; }
  void Release();

 private:
  int id_ = 0;
  std::intptr_t hold_ = -1;  // what keeps it waiting: a pipe's end, or its suspended thread
};

// The cleaner's own run (the executable started with kCleanerWord and the name): waits to be
// released, then deletes. Its exit code; 2 for a name that is no plain folder name.
int RunFolderCleaner(std::string_view name);

// Deletes, in `parent`, the files of the folder `folder` (never through a link: a link in it is
// removed itself, a folder in it stays) and then the folder when it is empty. Nothing when the
// folder is a link or no folder. True when the folder is gone.
bool DeleteFolderAndItsFiles(const std::filesystem::path& parent, std::string_view folder);

// What a folder holds: any file (or link, or anything but a folder), any folder.
struct FolderShape {
  bool readable = false;
  bool files = false;
  bool subfolders = false;
};
FolderShape ShapeOfFolder(const std::filesystem::path& folder);

}  // namespace kav::platform
