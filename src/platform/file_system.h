// Every file access of the plugin: game paths, text files, folders, atomic saves, logs and the
// text viewer, rooted at the working folder in which the host started the plugin.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/append_buffer.h"
#include "platform/background_appends.h"
#include "platform/read_ahead.h"
#include "platform/text_reader.h"

namespace kav::platform {

class FileSystem;

// Lines written with CR LF ends. Content is collected in memory and written when the writer is
// closed (or destroyed): Replace and Append write it in one go; Atomic writes a temporary file
// beside the target, flushes it and renames it over the target, so the old file stays whole
// until the new one is complete.
class TextWriter {
 public:
  enum class Mode { Replace, Append, Atomic };

  TextWriter(TextWriter&&) noexcept;
  TextWriter& operator=(TextWriter&&) noexcept;
  ~TextWriter();

  void WriteLine(std::string_view line);  // the line and CR LF
  void Write(std::string_view bytes);     // bytes as they are
  // Writes everything out; true when the file now holds exactly what was written.
  bool Close();

 private:
  friend class FileSystem;
  TextWriter(FileSystem* fs, std::filesystem::path target, Mode mode);
  FileSystem* fs_ = nullptr;
  std::filesystem::path target_;
  Mode mode_ = Mode::Replace;
  std::string buffer_;
  bool closed_ = false;
};

// Low-level operations that can be made to fail on purpose, so that tests can prove that no
// failure of a write, flush, rename or removal leaves a half-written file or a mixed set behind.
struct FaultPlan {
  int failAt = 0;      // 1-based number of the call that fails; 0: none fails
  bool crash = false;  // the run dies at that call: it and every later one fail, nothing is undone
  int calls = 0;       // calls counted so far
  bool Fails() {
    ++calls;
    return failAt > 0 && (crash ? calls >= failAt : calls == failAt);
  }
  bool Crashed() const { return crash && failAt > 0 && calls >= failAt; }
};

// Why a save could not be made: the file as the plugin names it and the system's reason.
struct SaveProblem {
  std::string file;
  std::string reason;
  // The new files were committed but not all put in place; the next start completes them.
  bool completedAtNextStart = false;
};

// The journal of a set save, in the working folder (its format: docs/formats.md).
inline constexpr std::string_view kSaveJournalName = "kavsave.jnl";
class FileSystem {
 public:
  // workingFolder: the folder that game paths are relative to (the process's current folder
  // when empty).
  explicit FileSystem(std::filesystem::path workingFolder = {});
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  const std::filesystem::path& WorkingFolder() const { return root_; }

  // The file system of a command-line tool's output, which goes where the user names it: its
  // writes are not kept to the game's places (a save still never follows a link in its last
  // component).
  void WriteWhereNamed() { keepToGame_ = false; }

  // A game path ("..\data\wclasses.dat", "tempwlr\x.dat", "CARD.INF") as a native path: "\" and
  // "/" separate components; where the exact path does not exist each component is matched
  // case-insensitively against the folder's entries; components that match nothing keep the
  // name given. Absolute paths ("C:\x", "/x") are taken as given.
  std::filesystem::path Resolve(std::string_view gamePath);

  bool Exists(std::string_view gamePath);
  // The whole file as bytes; false when it cannot be opened. Pending log lines of that file are
  // written first.
  bool ReadAll(std::string_view gamePath, std::string& bytes);
  TextReader OpenText(std::string_view gamePath);
  // The whole file at the exact path the game path names (no case-insensitive look-up, no
  // pending log written first); false when it cannot be read so. It changes nothing of the file
  // system, so that threads may read beside the one that uses it.
  bool ReadExactly(std::string_view gamePath, std::string& bytes) const;
  TextWriter Create(std::string_view gamePath, TextWriter::Mode mode = TextWriter::Mode::Replace);
  // Replaces the file atomically with these bytes; false (and the old file intact) on failure.
  // Between BeginSaveSet and CommitSaveSet the file is only written beside its target, to be
  // put in place with the others of the set.
  bool ReplaceAtomically(std::string_view gamePath, std::string_view bytes);

  // A set of files replaced all together or not at all (the exit save). Every file of the set is
  // written and flushed to a temporary of its own first; when all are, a journal of the renames
  // is written and flushed, the renames are made, their folders flushed and the journal removed.
  // A run that dies after the journal completes the renames at the next start
  // (CompleteInterruptedSave), so the set is found either whole old or whole new.
  void BeginSaveSet();
  // None when every file of the set is in place (or the set was empty); else what failed, and
  // unless completedAtNextStart, every file of the set is as it was.
  std::optional<SaveProblem> CommitSaveSet();
  // The renames of a journal left by a run that ended during its commit, made before anything
  // is read. False when a journal is there and could not be completed.
  bool CompleteInterruptedSave();
  // What made the last failing ReplaceAtomically fail.
  const std::optional<SaveProblem>& LastSaveProblem() const { return lastProblem_; }
  // Creates the file empty when it does not exist (the game's open-for-append-and-close).
  void Touch(std::string_view gamePath);
  bool CreateFolder(std::string_view gamePath);  // one level; false when it fails or exists
  bool Delete(std::string_view gamePath);  // a file, or a link itself (never what it leads to)
  // Hands the files, at the paths the game names them by (no case-insensitive look-up; a file
  // not found so is passed over), to the system's read-ahead on a thread of the ReadAhead's.
  ReadAhead ReadFilesAhead(const std::vector<std::string>& gamePaths) const;
  // Deletes each as Delete does; the system's calls run on a few threads at once (freeing the
  // cached pages of large files is most of a deletion's time). How many were deleted.
  std::size_t DeleteEach(const std::vector<std::string>& gamePaths);
  // The same for names that List gave for one folder: the folder is resolved once and each
  // name taken as it is (Resolve would give each name's exact path, with a status call more).
  std::size_t DeleteListed(std::string_view folder, const std::vector<std::string>& names);
  // Empties a folder of the plugin's own without waiting for its deletions: the folder is renamed
  // beside itself for a cleaner process (folder_cleaner.h) that deletes its files after the run,
  // and an empty folder of the same name takes its place. False, with nothing changed, where
  // that cannot be done (no cleaner program set, a link or no folder there, a subfolder in it,
  // the cleaner not started, the rename refused): the caller then deletes in place.
  bool EmptyFolderInBackground(std::string_view gamePath);
  // The program that runs the cleaners: this plugin's executable (none by default).
  void UseFolderCleaner(std::filesystem::path program) { cleanerProgram_ = std::move(program); }
  // The folders that cleaners of runs no longer running left beside that folder (a cleaner
  // killed, the system stopped) are deleted here, their files and then the folder, waiting.
  // A folder whose cleaner still runs is left to it.
  void RemoveFoldersOfDeadCleaners(std::string_view gamePath);
  // True when the path is a symbolic link (a folder of the plugin's own that is one is not used).
  bool IsLink(std::string_view gamePath);
  // The names of the files (not folders) matched by a wildcard pattern such as "tempwlr\*.*" or
  // "log??.log": "*" any run of characters, "?" exactly one, "*.*" every file; letter case is
  // ignored. Names only, without the folder, in no particular order.
  std::vector<std::string> List(std::string_view pattern);

  // AppendLogLine: the text and CR LF appended to the named file (an empty name means
  // "log.txt"). Lines are buffered per file and written in call order; a file's pending lines
  // are written before that file is read, listed, deleted or shown, and by FlushLogs.
  void AppendLogLine(std::string_view text, std::string_view fileName = {});
  // Several lines appended to one file in one go, each with CR LF, as that many AppendLogLine
  // calls would; for callers that write entries of many lines to many files.
  void AppendLogLines(std::initializer_list<std::string_view> lines, std::string_view fileName);
  // The same through a handle of the file's buffer, found once by name and valid as long as the
  // file system, for callers that append to the same files many times.
  struct PendingLog {
    std::filesystem::path path;
    AppendBuffer bytes;
    bool anew = false;          // StartLogAnew: the next write replaces what the file holds
    bool boundChecked = false;  // its size was looked at before the run's first append
  };
  using LogHandle = PendingLog*;
  LogHandle Log(std::string_view fileName) { return &LogOf(fileName); }
  void AppendLogLines(LogHandle log, std::initializer_list<std::string_view> lines);
  void AppendLogLines(LogHandle log, std::span<const std::string> lines);
  void AppendLogLines(LogHandle log, std::span<const std::string_view> lines);
  // One line made of the pieces one after the other, and its CR LF.
  void AppendLogLinePieces(LogHandle log, std::initializer_list<std::string_view> pieces);
  // Whole lines with their CR LFs in a block made elsewhere (BlockOf), taken as it is.
  void AppendLogBlock(LogHandle log, TextBlock lines);
  // The written blocks of the logs, kept for reuse: lines laid out on other threads for
  // AppendLogBlock are best laid out in blocks from here (an AppendBuffer on it), so that the
  // memory goes round. Any thread may take from it.
  BlockPool& LogBlocks() { return logBlocks_; }
  // While on, the logs' pending lines are written on a thread of their own, each log's in the
  // order they came; whatever needs a log written (reading, listing, deleting, showing it,
  // FlushLogs) waits for its writes. For the Chronix's parse, which appends 130 MB of logs on a
  // large archive. Turned off, the pending lines are handed over, and the thread ends once the
  // next write or read of a log has waited for them.
  void WriteLogsBehind(bool on);
  void FlushLogs();
  // Append-only logs of these names (in the working folder, any letter case) are bounded: before
  // the run first appends to one, a file larger than `limit` bytes is renamed to its name +
  // ".old", replacing an older one, so that the log starts anew.
  void BoundLogs(std::vector<std::string> names, std::uint64_t limit);
  // Starts a log anew, for a log that every run writes again: its pending lines are written,
  // and the next write of its lines replaces what the file holds (written over it from its
  // start, the rest cut off) instead of adding to it. Deleting a file and creating it again
  // costs the system more than its bytes. EndLogAnew deletes it where no line came since.
  void StartLogAnew(std::string_view fileName);
  void EndLogAnew(std::string_view fileName);

  // Appends the pieces, one after the other, to the file `name` of a folder that Resolve gave,
  // creating the file when missing. The name is one plain file name used as it is: for writers
  // that keep their own buffers for the many files of a folder of theirs and write each file in
  // one go. False when it cannot be written.
  bool AppendToFolderFile(const std::filesystem::path& folder, std::string_view name,
                          std::span<const std::string_view> pieces);
  // The same file's path, for a writer that appends to it on another thread (BackgroundAppends):
  // a log pending for it is written first, and a folder listing kept learns its name. Empty
  // when the file may not be written (as AppendToFolderFile would refuse it).
  std::filesystem::path FolderFileForAppend(const std::filesystem::path& folder,
                                            std::string_view name);
  // For a writer that appends to many files of one folder in rounds: whether the folder may be
  // written in, the check FolderFileForAppend makes for each file, made once for a round; and
  // what each further append to a path FolderFileForAppend gave needs in that round (a log
  // pending for the file is written first).
  bool FolderMayBeWritten(const std::filesystem::path& folder);
  void BeforeAppendTo(const std::filesystem::path& path) { FlushLogOf(path); }

  // Starts the text viewer on a file without waiting for it: $KAV_VIEWER when set, else
  // the system's viewer (DefaultViewer: notepad on Windows, xdg-open elsewhere). The program and
  // the file are separate arguments; no shell sees the name. A viewer that cannot be started is
  // passed over.
  void StartViewer(std::string_view gamePath);
  // Replaces how the viewer is started (the script backend reports instead of starting).
  // The starter gets the path as given and the resolved native path.
  using ViewerStarter = std::function<void(std::string_view, const std::filesystem::path&)>;
  void SetViewerStarter(ViewerStarter starter) { viewerStarter_ = std::move(starter); }

  // Fault injection for tests: every write, flush and rename counts one call.
  void SetFaultPlan(FaultPlan* plan) { faults_ = plan; }

 private:
  friend class TextWriter;
  PendingLog& LogOf(std::string_view fileName);
  bool WriteFile(const std::filesystem::path& path, std::string_view bytes, bool append);
  bool WriteFile(const std::filesystem::path& path, std::span<const std::string_view> pieces,
                 bool append);
  bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                       std::string_view gamePath = {});
  // Writes and flushes the bytes to a new temporary beside the target; false (and nothing left)
  // on failure, lastProblem_ then saying why.
  bool WriteTemporary(const std::filesystem::path& target, std::string_view bytes,
                      std::string_view gamePath, std::filesystem::path& temp);
  std::filesystem::path TemporaryNameFor(const std::filesystem::path& target);
  // Temporaries of this target's name left by runs that are no longer running.
  void RemoveDeadTemporaries(const std::filesystem::path& target);
  void RemoveUnlessCrashed(const std::filesystem::path& path);
  bool Step() {
    if (!(faults_ && faults_->Fails())) return true;
    errno = EIO;  // the reason a failing disk would give
    return false;
  }
  // Why the plugin does not write or delete there: outside the running game's folder, ..\data
  // and ..\kav.cnf, or through a link below the game's main folder. Empty when it may.
  std::string WriteRefusal(const std::filesystem::path& path) const;
  bool Refused(const std::filesystem::path& path, std::string_view gamePath);
  // The pieces written over an existing file from its start, the rest of it cut off; a file
  // that is not there is created.
  bool WriteOver(const std::filesystem::path& path, std::span<const std::string_view> pieces);
  // The pieces written to a file opened for writing, which is then closed; with cut, the file is
  // cut to them (for a write over it from its start). False when a step fails.
  bool WriteAndClose(std::FILE* f, std::span<const std::string_view> pieces, bool cut);
  void FlushLog(PendingLog& log);
  void KeepLogWithinBound(PendingLog& log);
  void FlushForMemory();
  void FlushLogOf(const std::filesystem::path& path);
  std::size_t DeletePaths(const std::vector<std::filesystem::path>& paths);
  void ForgetFolderCache(const std::filesystem::path& folder);
  // Entry names of a folder by their lower-case form (the first of equal forms wins).
  using FolderIndex = std::unordered_map<std::string, std::string>;
  const FolderIndex& FolderEntries(const std::filesystem::path& folder);

  std::filesystem::path root_;
  std::filesystem::path cleanerProgram_;
  bool keepToGame_ = true;  // writes only in the game's places (WriteRefusal)
  FaultPlan* faults_ = nullptr;
  std::uint64_t temporaryCounter_ = 0;  // the random part of temporary names
  struct StagedFile {
    std::filesystem::path temp, target;
    std::string gamePath;
  };
  bool savingSet_ = false;
  // The folders' names listed for the temporaries of dead runs, once per set.
  std::unordered_map<std::filesystem::path::string_type, std::vector<std::string>> setListings_;
  std::vector<StagedFile> staged_;
  std::optional<SaveProblem> setProblem_;
  std::optional<SaveProblem> lastProblem_;
  ViewerStarter viewerStarter_;
  // Pending log lines by resolved path; lookups by the name as given are cached. Both are hash
  // maps with lookups by string view, since a parse appends to thousands of files. Entries stay
  // (with no bytes) once written, so the cache can point at them.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NativePath = std::filesystem::path::string_type;
  std::unordered_map<NativePath, PendingLog> logs_;
  std::unordered_map<std::string, PendingLog*, NameHash, std::equal_to<>> logPathCache_;
  std::vector<std::string> boundedLogs_;  // lower-case names
  std::uint64_t logBound_ = 0;
  BlockPool logBlocks_;  // blocks of written log lines, for the next lines
  std::unique_ptr<BackgroundAppends> logsBehind_;  // WriteLogsBehind, until its writes are done
  bool logsBehindOn_ = false;
  void WaitForLogsBehind();
  std::size_t pendingLogBytes_ = 0;                           // the memory the buffers hold
  static constexpr std::size_t kPendingLogLimit = 32u << 20;  // bound on it
  // While the logs are written behind as much again may be on its way: a quarter of it each.
  std::size_t PendingLogLimit() const {
    return logsBehindOn_ ? kPendingLogLimit / 4 : kPendingLogLimit;
  }
  // Entry names of folders already listed for case-insensitive resolution.
  std::unordered_map<std::string, FolderIndex> folderCache_;
};

// True when a file name matches a wildcard pattern as List() does.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace kav::platform
