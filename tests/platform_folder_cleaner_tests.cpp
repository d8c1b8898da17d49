// The cleaner's deletions: only the files of its own folder, never through a link.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/folder_cleaner.h"
#include "support/temp_dir.h"

namespace kav::platform {
namespace {

namespace fs = std::filesystem;
using kav::testing::TempDir;

TEST(FolderCleaner, AMovedFolderIsKnownByItsNameAndItsCleanersId) {
  EXPECT_EQ(MovedFolderName("tempwlr", 4711), "tempwlr.kavdel.4711");
  struct Case {
    const char* entry;
    int id;
  };
  for (const Case& c :
       {Case{"tempwlr.kavdel.4711", 4711}, Case{"tempwlr.kavdel.", 0},
        Case{"tempwlr.kavdel.12x", 0}, Case{"tempwlr.kavdel.-3", 0}, Case{"tempwlr.kavdel.0", 0},
        Case{"tempwlr.kavtmp.12", 0}, Case{"other.kavdel.12", 0}, Case{"tempwlrx.kavdel.12", 0},
        Case{"tempwlr", 0}, Case{"tempwlr.kavdel.99999999999", 0}})
    EXPECT_EQ(MovedFolderCleaner("tempwlr", c.entry), c.id) << c.entry;
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:x"})
    EXPECT_FALSE(IsPlainFolderName(bad)) << bad;
  EXPECT_TRUE(IsPlainFolderName("tempwlr"));
}

TEST(FolderCleaner, DeletesTheFilesOfItsFolderAndNothingElse) {
  TempDir dir;
  dir.Write("game/tempwlr.kavdel.1/a.dat", "x");
  dir.Write("game/tempwlr.kavdel.1/b", "x");
  dir.Write("game/tempwlr.kavdel.1/sub/c.dat", "x");
  dir.Write("outside/file.dat", "keep");
  dir.Write("outside/folder/inner.dat", "keep");
  const fs::path moved = dir.Path() / "game" / "tempwlr.kavdel.1";
  fs::create_symlink(dir.Path() / "outside" / "file.dat", moved / "to-file");
  fs::create_symlink(dir.Path() / "outside" / "folder", moved / "to-folder");
  // A folder in it stays, and so does the folder itself, which is not empty then.
  EXPECT_FALSE(DeleteFolderAndItsFiles(dir.Path() / "game", "tempwlr.kavdel.1"));
  for (const char* gone : {"a.dat", "b", "to-file", "to-folder"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(moved / gone))) << gone;
  EXPECT_TRUE(dir.Exists("game/tempwlr.kavdel.1/sub/c.dat"));
  EXPECT_EQ(dir.Read("outside/file.dat"), "keep");
  EXPECT_EQ(dir.Read("outside/folder/inner.dat"), "keep");

  // A link in the folder's place is never followed, and files alone leave nothing behind.
  fs::create_symlink(dir.Path() / "outside" / "folder", dir.Path() / "game" / "tempwlr.kavdel.2");
  EXPECT_FALSE(DeleteFolderAndItsFiles(dir.Path() / "game", "tempwlr.kavdel.2"));
  EXPECT_EQ(dir.Read("outside/folder/inner.dat"), "keep");
  fs::remove_all(moved / "sub");
  dir.Write("game/tempwlr.kavdel.1/d.dat", "x");
  EXPECT_TRUE(DeleteFolderAndItsFiles(dir.Path() / "game", "tempwlr.kavdel.1"));
  EXPECT_FALSE(fs::exists(moved));
}

}  // namespace
}  // namespace kav::platform
