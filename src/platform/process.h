// Starting other programs, and the few system calls the file layer needs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kav::platform {

// Starts program with one argument, without a shell and without waiting for it.
// False when it could not be started. On Windows the argument is quoted on the command line so
// that blanks and other characters in it cannot change the command.
bool StartDetached(const std::string& program, const std::string& argument);

// True when program can be started: a path to an executable file, or a name found on PATH.
bool ProgramExists(const std::string& program);

// The program's argument text exactly as the starting program wrote it, after the program's own
// name and the blanks that follow it (Windows); none where the system hands over the arguments
// split (the caller joins them).
std::optional<std::string> RawArgumentText();

// Standard output carries the bytes as written (Windows would turn each LF into CR LF).
void UseBinaryStandardOutput();

// The system's text viewer: "notepad" on Windows, "xdg-open" elsewhere.
const char* DefaultViewer();

// Where an installed plugin keeps a file of its own that no game folder holds (the help page):
// share/kavplugin/NAME beside the executable's bin folder (the executable's own folder on
// Windows, where the plugin is installed into the game's plugin folder). Empty when there is no
// such plain file or the system cannot tell where the executable lies.
std::filesystem::path InstalledDataFile(std::string_view name);

// The file of the running executable (on Linux even when its path has changed since it started);
// empty when the system cannot tell.
std::filesystem::path RunningExecutable();

// Forces a written file's bytes to the disk.
bool SyncFile(std::FILE* file);

// File names are the game's bytes (the system's ANSI code page on Windows); these convert
// between them and the system's own path type.
std::filesystem::path PathFromBytes(std::string_view bytes);
std::string NameBytes(const std::filesystem::path& path);
// Appends the names of a folder's entries ("." and ".." left out) in the order the system lists
// them; false when the folder cannot be read (the names read until then stay).
bool ListFolderNames(const std::filesystem::path& folder, std::vector<std::string>& names);
// The same, and for each name whether it is a folder (or a link to one) in folders.
bool ListFolderNames(const std::filesystem::path& folder, std::vector<std::string>& names,
                     std::vector<char>& folders);
std::FILE* OpenNativeFile(const std::filesystem::path& path, const char* mode);
// Reads a plain file whole into bytes, whose buffer is reused; false when it is no plain file
// or cannot be read (bytes then empty).
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);
// Reads what a caller names as its own input whole, waiting for it: a file, a pipe or a device
// (unlike the game's files, which must be plain files). False with the system's reason.
bool ReadInputFile(const std::filesystem::path& path, std::string& bytes, std::string& reason);
// Asks the system to read the file into its cache soon, without waiting for it (nothing where
// the system has no such hint, or the file cannot be opened).
void HintReadAhead(const std::filesystem::path& path);
// Cuts a file opened for writing (its buffer flushed) to its first `size` bytes.
bool CutFile(std::FILE* file, std::uint64_t size);

// Writes the pieces one after the other to a file opened for writing, in as few system calls
// as the system allows; false when not every byte was written.
bool WritePieces(std::FILE* file, std::span<const std::string_view> pieces);

// Renames from over to in one step, replacing to; the rename itself reaches the disk.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates a file for writing that must not exist yet: never a link followed, never a file that
// another run is writing. It gets the permission bits of `like` when that is a plain file. Null
// when the file exists or cannot be created.
std::FILE* CreateNewFile(const std::filesystem::path& path, const std::filesystem::path& like);
// Forces a folder's entries (the renames into it) to the disk; true where the system does that
// with the rename itself.
bool SyncFolder(const std::filesystem::path& folder);
// True when the entry is a symbolic link (on Windows any reparse point: links and junctions).
bool IsLinkEntry(const std::filesystem::path& path);

int CurrentProcessId();
// True while a process of that id runs (or may run: an id that cannot be asked about counts).
bool ProcessRunning(int id);
// The system's words for why the last failing call failed.
std::string LastErrorText();

}  // namespace kav::platform
