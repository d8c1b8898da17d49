// Every file access of the plugin.
#include "platform/file_system.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <thread>

#include "platform/folder_cleaner.h"
#include "platform/process.h"

namespace kav::platform {

namespace fs = std::filesystem;

namespace {

// Only A to Z change; bytes above 127 stay as they are, so accented letters match only in the same
// case, whatever the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string LowerText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

// Empty components are dropped: "\data\\x.dat" gives "data" and "x.dat". The leading separator is
// lost here, so PartsOf has to look at the path itself to find its base.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(std::move(current));
      // A moved-from string has no specified content, so it is emptied before the next name is
      // collected.
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

bool IsAbsoluteGamePath(std::string_view path) {
  return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

// "C:" at the start of a path names a drive on Windows; elsewhere it is an ordinary name.
bool HasDrivePrefix(std::string_view path) {
#ifdef _WIN32
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
#else
  (void)path;
  return false;
#endif
}

// Marks the temporaries of a save: the target's name, this, the process id, "." and a random part.
constexpr std::string_view kTemporaryMark = ".kavtmp.";

// Asks about the entry itself, so a link whose target is gone still exists. An error while asking
// counts as absent.
bool ExistsNoThrow(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

// ---- TextWriter -------------------------------------------------------------------------

TextWriter::TextWriter(FileSystem* fs, std::filesystem::path target, Mode mode)
    : fs_(fs), target_(std::move(target)), mode_(mode) {}

// The members start from their defaults, with no file system set, so the assignment finds nothing
// to close.
TextWriter::TextWriter(TextWriter&& other) noexcept { *this = std::move(other); }

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    // Content already collected for the old target is written before this writer takes over the
    // other's.
    if (!closed_ && fs_) Close();
    fs_ = other.fs_;
    target_ = std::move(other.target_);
    mode_ = other.mode_;
    buffer_ = std::move(other.buffer_);
    closed_ = other.closed_;
    // The source is left closed and without a file system, so its destructor cannot write the same
    // target a second time.
    other.fs_ = nullptr;
    other.closed_ = true;
  }
  return *this;
}

TextWriter::~TextWriter() {
  if (!closed_ && fs_) Close();
}

void TextWriter::WriteLine(std::string_view line) {
  buffer_.append(line);
  buffer_.append("\r\n");
}

void TextWriter::Write(std::string_view bytes) { buffer_.append(bytes); }

bool TextWriter::Close() {
  if (closed_ || !fs_) return false;
  // Set before the write, so a failed write is not tried again by the destructor; a second Close
  // returns false and writes nothing.
  closed_ = true;
  switch (mode_) {
    case Mode::Atomic:
      return fs_->WriteAtomically(target_, buffer_);
    case Mode::Append:
      return fs_->WriteFile(target_, buffer_, true);
    case Mode::Replace:
      break;
  }
  return fs_->WriteFile(target_, buffer_, false);
}

// ---- FileSystem ---------------------------------------------------------------------------

FileSystem::FileSystem(std::filesystem::path workingFolder)
    : root_(fs::absolute(workingFolder.empty() ? fs::current_path() : std::move(workingFolder))
                .lexically_normal()) {
  if (!root_.has_filename() && root_.has_parent_path() && root_ != root_.root_path())
    root_ = root_.parent_path();
  // Another run's temporaries never get the same name: its process id differs, and the random
  // part keeps a later run of the same id apart.
  std::random_device seed;
  temporaryCounter_ =
      (static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

FileSystem::~FileSystem() { FlushLogs(); }

// Lists a folder on first use and answers from memory afterwards. A listing that fails still
// leaves its entry, with the names read so far, until ForgetFolderCache or List replaces it. The
// reference is good only until that folder's entry is dropped or renewed.
const FileSystem::FolderIndex& FileSystem::FolderEntries(const fs::path& folder) {
  auto [it, inserted] = folderCache_.try_emplace(folder.string());
  if (inserted) {
    std::vector<std::string> names;
    ListFolderNames(folder, names);
    it->second.reserve(names.size());
    for (std::string& name : names) it->second.try_emplace(LowerText(name), std::move(name));
  }
  return it->second;
}

void FileSystem::ForgetFolderCache(const fs::path& folder) { folderCache_.erase(folder.string()); }

namespace {

// A game path taken apart: the folder it starts from and its names.
struct GamePathParts {
  fs::path base;
  std::vector<std::string> names;
};

// Picks the base: the working folder for a relative path, "/" for one that begins with a
// separator, the drive's root for a drive prefix.
GamePathParts PartsOf(std::string_view gamePath, const fs::path& root) {
  GamePathParts parts{IsAbsoluteGamePath(gamePath) ? fs::path("/") : root,
                      SplitComponents(gamePath)};
  if (HasDrivePrefix(gamePath)) {
    parts.base = PathFromBytes(gamePath.substr(0, 2)) / "\\";
    // The first component still carries the drive: "C:\x" splits into "C:" and "x", and the
    // emptied "C:" is removed, leaving "x" under "C:\". "C:x" loses only its first two characters
    // and comes to the same path.
    parts.names.front().erase(0, 2);
    if (parts.names.front().empty()) parts.names.erase(parts.names.begin());
  }
  return parts;
}

// The path with every name as given.
fs::path ExactPath(const GamePathParts& parts) {
  fs::path exact = parts.base;
  for (const auto& name : parts.names) exact /= PathFromBytes(name);
  return exact;
}

}  // namespace

// Tries the names as given, then walks down from the base and corrects one component at a time.
// With a folder "Data" on a case-sensitive disk, "data\x.dat" misses as a whole, "data" is found
// in the base's entries as "Data", and the walk goes on inside that folder.
fs::path FileSystem::Resolve(std::string_view gamePath) {
  const GamePathParts parts = PartsOf(gamePath, root_);
  fs::path exact = ExactPath(parts);
  if (ExistsNoThrow(exact)) return exact;

  fs::path current = parts.base;
  bool lookingUp = true;
  for (const auto& part : parts.names) {
    fs::path candidate = current / PathFromBytes(part);
    // "." and ".." are never looked up, since listings leave them out. Once a name matches
    // nothing, nothing below it can exist either, so the remaining names are taken as given
    // without further disk access.
    if (lookingUp && part != "." && part != ".." && !ExistsNoThrow(candidate)) {
      const auto& entries = FolderEntries(current);
      const auto match = entries.find(LowerText(part));
      if (match != entries.end())
        candidate = current / PathFromBytes(match->second);
      else
        lookingUp = false;
    }
    current = std::move(candidate);
  }
  return current;
}

bool FileSystem::Exists(std::string_view gamePath) {
  const fs::path p = Resolve(gamePath);
  if (ExistsNoThrow(p)) return true;
  const auto pending = logs_.find(p.native());
  if (pending != logs_.end() && logsBehind_) {  // its first lines may be on their way
    WaitForLogsBehind();
    if (ExistsNoThrow(p)) return true;
  }
  return pending != logs_.end() && !pending->second.bytes.Empty();
}

bool FileSystem::ReadAll(std::string_view gamePath, std::string& bytes) {
  // A file named as the game names it, with no log of ours pending for it, is read at once:
  // Resolve would give its exact path, and its status call is spared (a ranking reads every card
  // file). Anything else goes the general way.
  const fs::path exact = ExactPath(PartsOf(gamePath, root_));
  // Entries stay in logs_ after being written, so a file once logged to under this path always
  // takes the general way, where its pending lines are flushed first.
  if (!logs_.contains(exact.native()) && ReadWholeFile(exact, bytes)) return true;
  const fs::path p = Resolve(gamePath);
  FlushLogOf(p);
  return ReadWholeFile(p, bytes);
}

bool FileSystem::ReadExactly(std::string_view gamePath, std::string& bytes) const {
  return ReadWholeFile(ExactPath(PartsOf(gamePath, root_)), bytes);
}

TextReader FileSystem::OpenText(std::string_view gamePath) {
  std::string bytes;
  if (!ReadAll(gamePath, bytes)) return TextReader();
  return TextReader::ForFile(std::move(bytes));
}

TextWriter FileSystem::Create(std::string_view gamePath, TextWriter::Mode mode) {
  return TextWriter(this, Resolve(gamePath), mode);
}

bool FileSystem::ReplaceAtomically(std::string_view gamePath, std::string_view bytes) {
  return WriteAtomically(Resolve(gamePath), bytes, gamePath);
}

void FileSystem::Touch(std::string_view gamePath) {
  const fs::path p = Resolve(gamePath);
  // Pending lines may create the file by themselves, so they go out before the check.
  FlushLogOf(p);
  if (!ExistsNoThrow(p)) WriteFile(p, std::string_view(), true);
}

bool FileSystem::CreateFolder(std::string_view gamePath) {
  const fs::path p = Resolve(gamePath);
  if (!WriteRefusal(p).empty()) return false;
  std::error_code ec;
  const bool made = fs::create_directory(p, ec) && !ec;
  if (made) ForgetFolderCache(p.parent_path());
  return made;
}

bool FileSystem::IsLink(std::string_view gamePath) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(Resolve(gamePath), ec));
}

bool FileSystem::Delete(std::string_view gamePath) {
  const fs::path p = Resolve(gamePath);
  FlushLogOf(p);
  std::error_code ec;
  std::error_code typeEc;
  if (fs::is_directory(fs::symlink_status(p, typeEc))) return false;
  if (!WriteRefusal(p).empty()) return false;
  const bool removed = fs::remove(p, ec) && !ec;
  if (removed) ForgetFolderCache(p.parent_path());
  return removed;
}

ReadAhead FileSystem::ReadFilesAhead(const std::vector<std::string>& gamePaths) const {
  std::vector<fs::path> paths;
  paths.reserve(gamePaths.size());
  for (const std::string& gamePath : gamePaths)
    paths.push_back(ExactPath(PartsOf(gamePath, root_)));
  return ReadAhead(std::move(paths));
}

std::size_t FileSystem::DeleteEach(const std::vector<std::string>& gamePaths) {
  std::vector<fs::path> paths;
  paths.reserve(gamePaths.size());
  for (const std::string& gamePath : gamePaths) paths.push_back(Resolve(gamePath));
  return DeletePaths(paths);
}

std::size_t FileSystem::DeleteListed(std::string_view folder,
                                     const std::vector<std::string>& names) {
  const fs::path base = Resolve(folder);
  std::vector<fs::path> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.push_back(base / PathFromBytes(name));
  return DeletePaths(paths);
}

std::size_t FileSystem::DeletePaths(const std::vector<fs::path>& paths) {
  constexpr std::size_t kThreads = 8, kPerThread = 64;
  // What Delete refuses (outside the game's folders, through a link) is told here, on this thread.
  std::vector<char> refused(paths.size(), 0);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    FlushLogOf(paths[i]);
    refused[i] = !WriteRefusal(paths[i]).empty();
  }
  std::vector<char> removed(paths.size(), 0);
  const auto deleteEvery = [&](std::size_t first, std::size_t step) {
    for (std::size_t i = first; i < paths.size(); i += step) {
      if (refused[i]) continue;
      std::error_code ec, typeEc;
      if (fs::is_directory(fs::symlink_status(paths[i], typeEc))) continue;
      removed[i] = fs::remove(paths[i], ec) && !ec;
    }
  };
  const std::size_t threads = std::min(kThreads, paths.size() / kPerThread);
  if (threads < 2) {
    deleteEvery(0, 1);
  } else {
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(deleteEvery, t, threads);
    deleteEvery(0, threads);
    for (std::thread& helper : helpers) helper.join();
  }
  std::size_t count = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!removed[i]) continue;
    ++count;
    if (i == 0 || paths[i].parent_path() != paths[i - 1].parent_path())
      ForgetFolderCache(paths[i].parent_path());
  }
  return count;
}

bool FileSystem::EmptyFolderInBackground(std::string_view gamePath) {
  if (cleanerProgram_.empty()) return false;
  const fs::path folder = Resolve(gamePath);
  const fs::path parent = folder.parent_path();
  const std::string name = NameBytes(folder.filename());
  // Only a folder of the plugin's own, in a place it writes to and reached through no link.
  if (IsLinkEntry(folder) || !WriteRefusal(folder / "x").empty()) return false;
  FlushLogs();
  // The subfolders of the folder stay where they are: that folder is emptied in place.
  const FolderShape shape = ShapeOfFolder(folder);
  if (!shape.readable || shape.subfolders) return false;
  if (!shape.files) return true;
  FolderCleaner cleaner;  // released however this ends; with no folder of its own it ends
  if (!cleaner.Start(cleanerProgram_, parent, name)) return false;
  const fs::path moved = parent / PathFromBytes(MovedFolderName(name, cleaner.Id()));
  if (!MoveOver(folder, moved)) return false;
  ForgetFolderCache(parent);
  ForgetFolderCache(folder);
  // The new folder gets the permission bits of the one it replaces.
  std::error_code ec;
  if (!fs::create_directory(folder, moved, ec)) fs::create_directory(folder, ec);
  return true;
}

void FileSystem::RemoveFoldersOfDeadCleaners(std::string_view gamePath) {
  const fs::path folder = Resolve(gamePath);
  const fs::path parent = folder.parent_path();
  const std::string name = NameBytes(folder.filename());
  if (!WriteRefusal(folder).empty()) return;
  std::vector<std::string> dead;
  for (const auto& [lower, entry] : FolderEntries(parent)) {
    const int id = MovedFolderCleaner(name, entry);
    if (id > 0 && !ProcessRunning(id)) dead.push_back(entry);
  }
  for (const std::string& entry : dead) DeleteFolderAndItsFiles(parent, entry);
  if (!dead.empty()) ForgetFolderCache(parent);
}

std::vector<std::string> FileSystem::List(std::string_view pattern) {
  // Files that so far exist only as pending lines must be on disk to be listed.
  FlushLogs();
  std::string folderPart;
  std::string namePart(pattern);
  // Only the last component can hold wildcards: "tempwlr\*.*" lists the folder "tempwlr" with the
  // pattern "*.*".
  const auto cut = pattern.find_last_of("\\/");
  if (cut != std::string_view::npos) {
    folderPart = std::string(pattern.substr(0, cut));
    namePart = std::string(pattern.substr(cut + 1));
  }
  const fs::path folder = folderPart.empty() ? root_ : Resolve(folderPart);
  std::vector<std::string> names;
  // The listing also renews the folder's entries for case-insensitive lookups, so that a lookup
  // soon after it (deleting the files just listed, say) need not read the folder again.
  std::vector<std::string> all;
  std::vector<char> folders;
  const bool listed = ListFolderNames(folder, all, folders);
  FolderIndex entries;
  if (listed) entries.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::string& name = all[i];
    // The match is copied out before the next step moves the name into the index.
    if (!folders[i] && WildcardMatch(namePart, name)) names.push_back(name);
    if (listed) entries.try_emplace(LowerText(name), std::move(name));
  }
  // A listing that broke off still returns its matches, but is not kept, since lookups would take
  // the missing names for absent.
  if (listed) folderCache_.insert_or_assign(folder.string(), std::move(entries));
  return names;
}

FileSystem::PendingLog& FileSystem::LogOf(std::string_view fileName) {
  if (fileName.empty()) fileName = "log.txt";
  auto cached = logPathCache_.find(fileName);
  if (cached == logPathCache_.end()) {
    const fs::path path = Resolve(fileName);
    auto [entry, added] = logs_.try_emplace(path.native());
    if (added) {
      entry->second.path = path;
      entry->second.bytes = AppendBuffer(&logBlocks_);
    }
    cached = logPathCache_.emplace(std::string(fileName), &entry->second).first;
  }
  return *cached->second;
}

void FileSystem::AppendLogLine(std::string_view text, std::string_view fileName) {
  PendingLog& log = LogOf(fileName);
  const std::size_t before = log.bytes.Held();
  log.bytes.Append({text, "\r\n"});
  pendingLogBytes_ += log.bytes.Held() - before;
  if (pendingLogBytes_ > PendingLogLimit()) FlushForMemory();
}

void FileSystem::AppendLogLines(std::initializer_list<std::string_view> lines,
                                std::string_view fileName) {
  AppendLogLines(&LogOf(fileName), lines);
}

void FileSystem::AppendLogLines(LogHandle handle, std::initializer_list<std::string_view> lines) {
  AppendBuffer& bytes = handle->bytes;
  const std::size_t before = bytes.Held();
  for (std::string_view line : lines) bytes.Append({line, "\r\n"});
  pendingLogBytes_ += bytes.Held() - before;
  if (pendingLogBytes_ > PendingLogLimit()) FlushForMemory();
}

void FileSystem::AppendLogLines(LogHandle handle, std::span<const std::string> lines) {
  AppendBuffer& bytes = handle->bytes;
  const std::size_t before = bytes.Held();
  for (const std::string& line : lines) bytes.Append({line, "\r\n"});
  pendingLogBytes_ += bytes.Held() - before;
  if (pendingLogBytes_ > PendingLogLimit()) FlushForMemory();
}

void FileSystem::AppendLogLines(LogHandle handle, std::span<const std::string_view> lines) {
  AppendBuffer& bytes = handle->bytes;
  const std::size_t before = bytes.Held();
  for (std::string_view line : lines) bytes.Append({line, "\r\n"});
  pendingLogBytes_ += bytes.Held() - before;
  if (pendingLogBytes_ > PendingLogLimit()) FlushForMemory();
}

void FileSystem::AppendLogLinePieces(LogHandle handle,
                                     std::initializer_list<std::string_view> pieces) {
  AppendBuffer& bytes = handle->bytes;
  const std::size_t before = bytes.Held();
  bytes.Append(pieces);
  bytes.Append("\r\n");
  pendingLogBytes_ += bytes.Held() - before;
  if (pendingLogBytes_ > PendingLogLimit()) FlushForMemory();
}

void FileSystem::AppendLogBlock(LogHandle handle, TextBlock lines) {
  pendingLogBytes_ += lines.capacity;
  handle->bytes.AppendBlock(std::move(lines));
  if (pendingLogBytes_ > PendingLogLimit()) FlushForMemory();
}

void FileSystem::WriteLogsBehind(bool on) {
  if (on) {
    if (!logsBehind_) logsBehind_ = std::make_unique<BackgroundAppends>(1);
    logsBehindOn_ = true;
  } else if (logsBehindOn_) {
    // Everything pending is handed over; the next write or read of a log waits for it.
    for (auto& [path, log] : logs_) FlushLog(log);
    pendingLogBytes_ = 0;
    logsBehindOn_ = false;
  }
}

void FileSystem::WaitForLogsBehind() {
  if (!logsBehind_) return;
  logsBehind_->Wait();
  if (logsBehindOn_) {
    logBlocks_.GiveAll(logsBehind_->TakeWritten(false));
    return;
  }
  logsBehind_.reset();
  logBlocks_.FreeAll();  // the memory of a parse's logs is not kept
}

void FileSystem::BoundLogs(std::vector<std::string> names, std::uint64_t limit) {
  boundedLogs_.clear();
  for (const std::string& name : names) boundedLogs_.push_back(LowerText(name));
  logBound_ = limit;
}

void FileSystem::KeepLogWithinBound(PendingLog& log) {
  log.boundChecked = true;
  if (boundedLogs_.empty() || log.path.parent_path() != root_) return;
  const std::string name = LowerText(NameBytes(log.path.filename()));
  if (std::find(boundedLogs_.begin(), boundedLogs_.end(), name) == boundedLogs_.end()) return;
  std::error_code ec;
  const auto status = fs::symlink_status(log.path, ec);
  if (ec || !fs::is_regular_file(status)) return;
  const std::uintmax_t size = fs::file_size(log.path, ec);
  if (ec || size <= logBound_) return;
  fs::path old = log.path;
  old += ".old";
  if (WriteRefusal(old).empty() && MoveOver(log.path, old)) ForgetFolderCache(root_);
}

void FileSystem::FlushLog(PendingLog& log) {
  if (log.bytes.Empty()) return;
  if (!log.boundChecked) KeepLogWithinBound(log);
  pendingLogBytes_ -= std::min(pendingLogBytes_, log.bytes.Held());
  if (logsBehindOn_ && !log.anew && !faults_) {
    // As WriteFile appends, on the thread of the logs: refused or not, then the folder's listing
    // learns the name, and the bytes go.
    if (Refused(log.path, {})) {
      log.bytes.Clear();
      return;
    }
    if (auto it = folderCache_.find(log.path.parent_path().string()); it != folderCache_.end()) {
      const std::string name = NameBytes(log.path.filename());
      it->second.try_emplace(LowerText(name), name);
    }
    logBlocks_.GiveAll(logsBehind_->TakeWritten(false));
    logsBehind_->Append(log.path, log.bytes.TakeBlocks(), 0);
    // As much as the buffers may hold may be on its way, no more.
    if (logsBehind_->InFlight() > PendingLogLimit()) WaitForLogsBehind();
    return;
  }
  WaitForLogsBehind();  // what went before is written first
  if (log.anew) {
    WriteOver(log.path, log.bytes.Pieces());
    log.anew = false;
  } else {
    WriteFile(log.path, log.bytes.Pieces(), true);
  }
  log.bytes.Clear();
}

void FileSystem::StartLogAnew(std::string_view fileName) {
  PendingLog& log = LogOf(fileName);
  FlushLog(log);
  WaitForLogsBehind();
  log.anew = true;
}

void FileSystem::EndLogAnew(std::string_view fileName) {
  PendingLog& log = LogOf(fileName);
  // A cleared flag means that lines were already written since StartLogAnew, so the file is
  // current and must stay.
  if (!log.anew || !log.bytes.Empty()) return;  // lines came: their write replaces the file
  log.anew = false;
  Delete(fileName);
}

// Over the bound: the largest buffers are written first, until half the bound is pending, so
// that a parse appending to thousands of files writes few large pieces and the many small
// files go on collecting.
void FileSystem::FlushForMemory() {
  std::vector<PendingLog*> pending;
  for (auto& [path, log] : logs_)
    if (!log.bytes.Empty()) pending.push_back(&log);
  std::sort(pending.begin(), pending.end(), [](const PendingLog* a, const PendingLog* b) {
    return a->bytes.Held() > b->bytes.Held();
  });
  for (PendingLog* log : pending) {
    if (pendingLogBytes_ <= PendingLogLimit() / 2) break;
    FlushLog(*log);
  }
}

void FileSystem::FlushLogOf(const fs::path& path) {
  auto it = logs_.find(path.native());
  if (it == logs_.end()) return;
  FlushLog(it->second);
  WaitForLogsBehind();
}

void FileSystem::FlushLogs() {
  for (auto& [path, log] : logs_) FlushLog(log);
  pendingLogBytes_ = 0;
  WaitForLogsBehind();
}

void FileSystem::StartViewer(std::string_view gamePath) {
  const fs::path p = Resolve(gamePath);
  // The viewer reads the disk, so lines still in memory would not be shown.
  FlushLogs();
  if (viewerStarter_) {
    viewerStarter_(gamePath, p);
    return;
  }
  const char* viewer = std::getenv("KAV_VIEWER");
  // A KAV_VIEWER that is set but empty counts as unset.
  StartDetached((viewer && *viewer) ? viewer : DefaultViewer(), NameBytes(p));
}

bool FileSystem::AppendToFolderFile(const fs::path& folder, std::string_view name,
                                    std::span<const std::string_view> pieces) {
  const fs::path path = folder / PathFromBytes(name);
  // Lines logged earlier to the same file must come before these pieces.
  FlushLogOf(path);
  return WriteFile(path, pieces, true);
}

fs::path FileSystem::FolderFileForAppend(const fs::path& folder, std::string_view name) {
  fs::path path = folder / PathFromBytes(name);
  if (Refused(path, {})) return {};
  FlushLogOf(path);
  if (auto it = folderCache_.find(path.parent_path().string()); it != folderCache_.end())
    it->second.try_emplace(LowerText(name), std::string(name));
  return path;
}

bool FileSystem::FolderMayBeWritten(const fs::path& folder) {
  // The check looks at the folders of a path, not at its last part.
  return !Refused(folder / "x", {});
}

bool FileSystem::WriteFile(const fs::path& path, std::string_view bytes, bool append) {
  return WriteFile(path, std::span<const std::string_view>(&bytes, 1), append);
}

bool FileSystem::WriteFile(const fs::path& path, std::span<const std::string_view> pieces,
                           bool append) {
  if (Refused(path, {})) return false;
  std::FILE* f = OpenNativeFile(path, append ? "ab" : "wb");
  if (!f) {
    lastProblem_ = SaveProblem{NameBytes(path), LastErrorText()};
    return false;
  }
  // A listing of the folder kept for case-insensitive lookups learns the file's name (it keeps
  // the first name of each letter case, so a file that was there already changes nothing).
  if (auto it = folderCache_.find(path.parent_path().string()); it != folderCache_.end()) {
    const std::string name = NameBytes(path.filename());
    it->second.try_emplace(LowerText(name), name);
  }
  if (WriteAndClose(f, pieces, false)) return true;
  lastProblem_ = SaveProblem{NameBytes(path), LastErrorText()};
  return false;
}

// Takes over the file and closes it on every path. Each step runs only if the one before
// succeeded, so a fault plan counts one call for the write and, if that works, one for the flush.
bool FileSystem::WriteAndClose(std::FILE* f, std::span<const std::string_view> pieces, bool cut) {
  bool ok = !(faults_ && faults_->Fails());
  if (ok) ok = WritePieces(f, pieces);
  if (ok) ok = !(faults_ && faults_->Fails()) && std::fflush(f) == 0;
  if (ok && cut) {
    std::uint64_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    // Pieces of 30 and 12 bytes over an old file of 100 cut it to 42; without this the last 58 old
    // bytes would follow the new ones. The flush has to come first, as the cut works on the file
    // and not on the stream's buffer.
    ok = CutFile(f, size);
  }
  // The close stands first in the condition so that an earlier failure cannot skip it.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

bool FileSystem::WriteOver(const fs::path& path, std::span<const std::string_view> pieces) {
  // Opened without following a link, as every write is; anything but a plain file that is
  // there is left to the plain write, which refuses it the same way.
  if (Refused(path, {})) return false;
  std::FILE* f = OpenNativeFile(path, "r+b");
  if (!f) return WriteFile(path, pieces, false);
  return WriteAndClose(f, pieces, true);
}

fs::path FileSystem::TemporaryNameFor(const fs::path& target) {
  temporaryCounter_ = temporaryCounter_ * 6364136223846793005u + 1442695040888963407u;
  char random[17];
  std::snprintf(random, sizeof random, "%016llx",
                static_cast<unsigned long long>(temporaryCounter_ >> 1));
  fs::path temp = target;
  temp += PathFromBytes(std::string(kTemporaryMark) + std::to_string(CurrentProcessId()) + "." +
                        random);
  return temp;
}

void FileSystem::RemoveDeadTemporaries(const fs::path& target) {
  // While a journal waits to be completed, its temporaries are the only copy of its set.
  if (ExistsNoThrow(root_ / PathFromBytes(kSaveJournalName))) return;
  const std::string prefix = NameBytes(target.filename()) + std::string(kTemporaryMark);
  // A set saves three files into the game's folder of thousands: it is listed once for them.
  std::vector<std::string> listed;
  std::vector<std::string>* names = &listed;
  if (savingSet_) {
    auto [it, first] = setListings_.try_emplace(target.parent_path().native());
    if (first) ListFolderNames(target.parent_path(), it->second);
    names = &it->second;
  } else {
    ListFolderNames(target.parent_path(), listed);
  }
  for (const std::string& name : *names) {
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const int id = std::atoi(std::string(rest.substr(0, rest.find('.'))).c_str());
    if (id > 0 && id != CurrentProcessId() && !ProcessRunning(id)) {
      std::error_code ec;
      fs::remove(target.parent_path() / PathFromBytes(name), ec);
    }
  }
}

void FileSystem::RemoveUnlessCrashed(const fs::path& path) {
  if (faults_ && faults_->Crashed()) return;  // a run that died removes nothing
  std::error_code ec;
  fs::remove(path, ec);
}

std::string FileSystem::WriteRefusal(const fs::path& path) const {
  if (!keepToGame_) return {};
  const fs::path main = root_.parent_path();
  const fs::path normal = path.lexically_normal();
  const fs::path rel = normal.lexically_relative(main);
  auto parts = rel.begin();
  if (rel.empty() || parts == rel.end() || *parts == ".." || *parts == ".")
    return "it lies outside the game's folders";
  const std::string first = LowerText(NameBytes(*parts));
  const bool inGame = *parts == root_.filename();
  const bool inData = first == "data" && std::next(parts) != rel.end();
  const bool isSettings = first == "kav.cnf" && std::next(parts) == rel.end();
  if (!inGame && !inData && !isSettings) return "it lies outside the game's folders";
  // Every folder on the way below the main folder must be a folder, not a link to one.
  fs::path folder = main;
  for (auto it = rel.begin(); it != rel.end(); ++it) {
    if (std::next(it) == rel.end()) break;
    folder /= *it;
    if (IsLinkEntry(folder)) return "its folder " + NameBytes(folder.filename()) + " is a link";
  }
  return {};
}

bool FileSystem::Refused(const fs::path& path, std::string_view gamePath) {
  std::string why = WriteRefusal(path);
  if (why.empty()) return false;
  lastProblem_ =
      SaveProblem{std::string(gamePath.empty() ? NameBytes(path) : gamePath), std::move(why)};
  return true;
}

bool FileSystem::WriteTemporary(const fs::path& target, std::string_view bytes,
                                std::string_view gamePath, fs::path& temp) {
  const std::string name(gamePath.empty() ? NameBytes(target) : gamePath);
  if (Refused(target, name)) return false;
  RemoveDeadTemporaries(target);
  temp = TemporaryNameFor(target);
  std::FILE* f = CreateNewFile(temp, target);
  if (!f) {
    lastProblem_ = SaveProblem{name, LastErrorText()};
    return false;
  }
  bool ok = Step();
  if (ok && !bytes.empty()) ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (ok) ok = Step() && std::fflush(f) == 0 && SyncFile(f);
  if (!ok) lastProblem_ = SaveProblem{name, LastErrorText()};
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    lastProblem_ = SaveProblem{name, LastErrorText()};
  }
  if (!ok) RemoveUnlessCrashed(temp);
  return ok;
}

bool FileSystem::WriteAtomically(const fs::path& path, std::string_view bytes,
                                 std::string_view gamePath) {
  FlushLogOf(path);
  const std::string name(gamePath.empty() ? NameBytes(path) : gamePath);
  if (savingSet_) {
    if (setProblem_) return false;  // the set is not saved; the rest need not be written
    fs::path temp;
    if (!WriteTemporary(path, bytes, name, temp)) {
      setProblem_ = lastProblem_;
      return false;
    }
    staged_.push_back({temp, path, name});
    return true;
  }
  fs::path temp;
  if (!WriteTemporary(path, bytes, name, temp)) return false;
  if (!Step() || !MoveOver(temp, path)) {
    lastProblem_ = SaveProblem{name, LastErrorText()};
    RemoveUnlessCrashed(temp);
    return false;
  }
  ForgetFolderCache(path.parent_path());
  return true;
}

void FileSystem::BeginSaveSet() {
  savingSet_ = true;
  setListings_.clear();
  staged_.clear();
  setProblem_.reset();
}

namespace {

constexpr std::string_view kJournalHeader = "KAV save journal 1";
constexpr std::string_view kJournalEnd = "end";

void AddLine(std::string& text, std::string_view line) { text.append(line).append("\r\n"); }

// The folders of the targets, each once.
std::vector<fs::path> FoldersOf(const std::vector<fs::path>& targets) {
  std::vector<fs::path> folders;
  for (const fs::path& t : targets)
    if (std::find(folders.begin(), folders.end(), t.parent_path()) == folders.end())
      folders.push_back(t.parent_path());
  return folders;
}

}  // namespace

std::optional<SaveProblem> FileSystem::CommitSaveSet() {
  savingSet_ = false;
  setListings_.clear();
  std::vector<StagedFile> staged = std::move(staged_);
  staged_.clear();
  auto giveUp = [&](SaveProblem problem) {
    for (const StagedFile& f : staged) RemoveUnlessCrashed(f.temp);
    return std::optional<SaveProblem>(std::move(problem));
  };
  if (setProblem_) return giveUp(*setProblem_);
  if (staged.empty()) return std::nullopt;
  // A journal that an earlier start could not complete holds the only way to that set: it is
  // not written over.
  const fs::path journal = root_ / PathFromBytes(kSaveJournalName);
  if (ExistsNoThrow(journal) && !CompleteInterruptedSave())
    return giveUp({std::string(kSaveJournalName), "an earlier save could not be completed"});

  std::string text;
  AddLine(text, kJournalHeader);
  AddLine(text, std::to_string(staged.size()));
  for (const StagedFile& f : staged) {
    AddLine(text, NameBytes(f.temp.lexically_relative(root_)));
    AddLine(text, NameBytes(f.target.lexically_relative(root_)));
  }
  AddLine(text, kJournalEnd);
  std::FILE* jf = CreateNewFile(journal, {});
  bool ok = jf != nullptr;
  if (ok) {
    ok = Step() && std::fwrite(text.data(), 1, text.size(), jf) == text.size();
    ok = ok && Step() && std::fflush(jf) == 0 && SyncFile(jf);
    ok = (std::fclose(jf) == 0) && ok;
  }
  ok = ok && Step() && SyncFolder(root_);
  if (!ok) {
    SaveProblem problem{std::string(kSaveJournalName), LastErrorText()};
    if (jf) RemoveUnlessCrashed(journal);
    return giveUp(std::move(problem));
  }
  // Committed: from here on the set is the new one, now or at the next start.
  // A rename that fails does not stop the others: the journal keeps it for the next start.
  std::vector<fs::path> targets;
  std::optional<SaveProblem> unfinished;
  for (const StagedFile& f : staged) {
    if (!Step() || !MoveOver(f.temp, f.target)) {
      if (!unfinished) unfinished = SaveProblem{f.gamePath, LastErrorText(), true};
      continue;
    }
    ForgetFolderCache(f.target.parent_path());
    targets.push_back(f.target);
  }
  for (const fs::path& folder : FoldersOf(targets))
    if ((!Step() || !SyncFolder(folder)) && !unfinished)
      unfinished = SaveProblem{NameBytes(folder), LastErrorText(), true};
  if (unfinished) return unfinished;
  if (!Step()) return std::nullopt;  // the files are in place; the journal's renames are done
  std::error_code ec;
  fs::remove(journal, ec);
  if (Step()) SyncFolder(root_);
  return std::nullopt;
}

bool FileSystem::CompleteInterruptedSave() {
  const fs::path journal = root_ / PathFromBytes(kSaveJournalName);
  std::string bytes;
  if (!ReadWholeFile(journal, bytes)) return !ExistsNoThrow(journal);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  // A journal cut short was never committed: its run died before any rename, so the old set
  // stands; its temporaries are removed by the next save of each file.
  const std::size_t count =
      lines.size() >= 2 ? static_cast<std::size_t>(std::atoll(lines[1].c_str())) : 0;
  const bool whole = lines.size() == count * 2 + 3 && lines.front() == kJournalHeader &&
                     lines.back() == kJournalEnd;
  std::vector<std::pair<fs::path, fs::path>> moves;
  if (whole) {
    for (std::size_t i = 0; i < count; ++i) {
      const fs::path from = (root_ / PathFromBytes(lines[2 + 2 * i])).lexically_normal();
      const fs::path to = (root_ / PathFromBytes(lines[3 + 2 * i])).lexically_normal();
      // Only a temporary of the plugin's naming beside its own target is ever renamed.
      const std::string prefix = NameBytes(to.filename()) + std::string(kTemporaryMark);
      if (from.parent_path() != to.parent_path() ||
          !NameBytes(from.filename()).starts_with(prefix) || !WriteRefusal(to).empty())
        continue;
      moves.emplace_back(from, to);
    }
  }
  std::vector<fs::path> targets;
  for (const auto& [from, to] : moves) {
    if (!ExistsNoThrow(from)) continue;  // renamed before the run ended
    if (!MoveOver(from, to)) return false;
    ForgetFolderCache(to.parent_path());
    targets.push_back(to);
  }
  for (const fs::path& folder : FoldersOf(targets)) SyncFolder(folder);
  std::error_code ec;
  fs::remove(journal, ec);
  SyncFolder(root_);
  return true;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // "*.*" also matches names without a dot, such as "README", which the general matching below
  // would refuse.
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative match with backtracking to the last "*".
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for nothing; its place and the current name position are kept for a
      // later retry.
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes after it.
      // "*.log" on "a.b.log" fails at "b" after the first dot, then lets the star grow to "a.b".
      // Going back to the last star alone is enough, as a longer run for an earlier one could gain
      // nothing.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so what is left of the pattern may only be stars: "log*" matches "log",
  // while "log?" does not.
  return p == pattern.size();
}

}  // namespace kav::platform
