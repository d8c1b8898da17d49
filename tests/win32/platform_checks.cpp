// The file layer on Windows: names in the ANSI code page, drive paths, atomic saves over
// existing files, wildcard listing and deletion, and Notepad started with a quoted file name.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/tool_lock.h"
#include "win32/checks.h"

namespace kav::win32checks {

namespace {

// The process id keeps runs going on at the same time apart. GetTempPathA ends its result with a
// backslash, so none is added.
std::string MakeTempFolder() {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  const std::string folder =
      std::string(base) + "kav-checks-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

// Carries the wanted text in and the window out through the single LPARAM that EnumWindows hands
// on.
struct TitleSearch {
  std::string part;
  HWND found = nullptr;
};

// FALSE ends the enumeration, so the first matching window is kept. The comparison heeds letter
// case and sees at most 253 characters of a title.
BOOL CALLBACK MatchTitle(HWND window, LPARAM search) {
  auto* s = reinterpret_cast<TitleSearch*>(search);
  char title[254] = {};
  GetWindowTextA(window, title, sizeof title);
  if (std::string(title).find(s->part) != std::string::npos) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

// Looks at least once, then every 100 ms, and gives null when time runs out. The unsigned
// subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
HWND WaitForTitle(const std::string& part, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  do {
    TitleSearch search{part};
    EnumWindows(&MatchTitle, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(100);
  } while (GetTickCount() - start < milliseconds);
  return nullptr;
}

}  // namespace

// The steps share one folder and build on each other's files, so their order matters. The inner
// block ends the file layer's life before the folder is removed.
void CheckPlatform() {
  const std::string root = MakeTempFolder();
  {
    platform::FileSystem fs(platform::PathFromBytes(root));
    // A hex escape takes in every hex digit that follows; here the blank and the r end them.
    const std::string name = "Jos\xE9 Ram\xEDrez.dat";  // Windows-1252 bytes
    Check(fs.CreateFolder("tempwlr"), "folder created");
    Check(!fs.CreateFolder("tempwlr"), "an existing folder is not created again");
    Check(fs.ReplaceAtomically("tempwlr\\" + name, "one\r\n"), "save under an accented name");
    Check(fs.ReplaceAtomically("tempwlr\\" + name, "two\r\n"), "save over the existing file");
    std::string bytes;
    Check(fs.ReadAll("TEMPWLR\\" + name, bytes) && bytes == "two\r\n",
          "read back, in any letter case");
    // Asks Windows directly, past the file layer, so a name wrongly converted both on writing and
    // on reading would still show.
    Check(GetFileAttributesA((root + "\\tempwlr\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES,
          "the file's name is the code page's characters of those bytes");
    fs.AppendLogLine("a line", "tempwlr\\notes.log");
    std::vector<std::string> names = fs.List("tempwlr\\*.*");
    // Sorted so that the check doesn't depend on the listing's order; by byte value J comes before
    // n.
    std::sort(names.begin(), names.end());
    Check(names == std::vector<std::string>{name, "notes.log"},
          "listing gives the names as bytes, no temporary file left");
    Check(fs.List("tempwlr\\*.DAT") == std::vector<std::string>{name}, "wildcards ignore case");
    for (const std::string& n : names) Check(fs.Delete("tempwlr\\" + n), "delete " + n);
    Check(fs.List("tempwlr\\*.*").empty(), "every file deleted");
    Check(GetFileAttributesA((root + "\\tempwlr").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
          "the folder stays");
    Check(lstrcmpiA(platform::NameBytes(fs.Resolve("C:\\windows")).c_str(), "C:\\windows") == 0,
          "a drive path is taken as given");
    const std::string data = platform::NameBytes(fs.Resolve("..\\data\\wclasses.dat"));
    // The relative part is 20 characters long, so a longer result has something in front of it,
    // and the find shows that the two dots are kept.
    Check(data.size() > 20 && data.find("..\\data\\wclasses.dat") != std::string::npos,
          "game paths are relative to the working folder");

    // The exit save as one set: MoveFileEx replaces each file; no temporary or journal stays.
    fs.ReplaceAtomically("one.dat", "old\r\n");
    // The set covers both cases: one.dat exists already and is replaced, two.dat is new.
    fs.BeginSaveSet();
    Check(fs.ReplaceAtomically("one.dat", "new one\r\n"), "a file of the set written");
    Check(fs.ReplaceAtomically("two.dat", "new two\r\n"), "another file of the set written");
    // Success is a false result here, the reverse of ReplaceAtomically.
    Check(!fs.CommitSaveSet(), "the set committed");
    Check(fs.ReadAll("one.dat", bytes) && bytes == "new one\r\n", "the set's file replaced");
    Check(fs.ReadAll("two.dat", bytes) && bytes == "new two\r\n", "the set's new file made");
    Check(fs.List("*.kavtmp*").empty() && !fs.Exists("kavsave.jnl"), "no temporary, no journal");
    // A journal left by a run that died after its commit is completed.
    fs.ReplaceAtomically("one.dat.kavtmp.1.0", "rolled forward\r\n");
    // The journal names the temporary file first, then the file it is to replace.
    fs.ReplaceAtomically("kavsave.jnl",
                         "KAV save journal 1\r\n1\r\none.dat.kavtmp.1.0\r\none.dat\r\nend\r\n");
    Check(fs.CompleteInterruptedSave(), "the journal completed");
    Check(fs.ReadAll("one.dat", bytes) && bytes == "rolled forward\r\n", "rolled forward");
    Check(!fs.Exists("kavsave.jnl"), "the journal removed");

    // One tool per game: a second lock on the same file is refused until the first is released.
    {
      // The lock is let go by the destructor at the end of this block, which the next block relies
      // on.
      const std::filesystem::path lockFile = platform::PathFromBytes(root + "\\kavplugin.lck");
      platform::ToolLock first;
      Check(first.Take(lockFile) == platform::ToolLock::Result::Held, "the lock taken");
      platform::ToolLock second;
      Check(second.Take(lockFile) == platform::ToolLock::Result::HeldByAnother,
            "a second lock refused while the first is held");
    }
    {
      platform::ToolLock again;
      Check(again.Take(platform::PathFromBytes(root + "\\kavplugin.lck")) ==
                platform::ToolLock::Result::Held,
            "the lock taken again once released");
    }

    // Notepad opens the file whose name has blanks: the name reached it as one argument.
    fs.ReplaceAtomically("name with blanks.txt", "hello\r\n");
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    // Notepad is given a bare file name, which is found only from this folder.
    SetCurrentDirectoryA(root.c_str());
    Check(platform::StartDetached("notepad", "name with blanks.txt"), "Notepad starts");
    // The extension is left out, so the title matches whether or not it shows one.
    HWND notepad = WaitForTitle("name with blanks", 15000);
    Check(notepad != nullptr, "Notepad shows the file named with blanks");
    if (notepad) PostMessageA(notepad, WM_CLOSE, 0, 0);
    Check(!platform::StartDetached("no-such-viewer", "x.txt"), "a missing viewer is passed over");
    // Windows won't remove a folder that is a process's current directory, so this comes before
    // the cleanup.
    SetCurrentDirectoryA(previous);
    if (notepad) {
      // WM_CLOSE was only posted, so Notepad gets up to 5 seconds to go before its folder is
      // deleted.
      const DWORD start = GetTickCount();
      while (IsWindow(notepad) && GetTickCount() - start < 5000) Sleep(100);
    }
  }
  std::error_code ec;
  // With the error code passed, a failed removal neither throws nor counts as a failed check.
  std::filesystem::remove_all(platform::PathFromBytes(root), ec);
}

}  // namespace kav::win32checks
