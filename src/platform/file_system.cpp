// Every file access of the plugin.
#include "platform/file_system.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/process.h"

namespace kav::platform {

namespace fs = std::filesystem;

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string LowerText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(std::move(current));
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

bool ExistsNoThrow(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

// ---- TextWriter -------------------------------------------------------------------------

TextWriter::TextWriter(FileSystem* fs, std::filesystem::path target, Mode mode)
    : fs_(fs), target_(std::move(target)), mode_(mode) {}

TextWriter::TextWriter(TextWriter&& other) noexcept { *this = std::move(other); }

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    if (!closed_ && fs_) Close();
    fs_ = other.fs_;
    target_ = std::move(other.target_);
    mode_ = other.mode_;
    buffer_ = std::move(other.buffer_);
    closed_ = other.closed_;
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
    : root_(workingFolder.empty() ? fs::current_path() : std::move(workingFolder)) {}

FileSystem::~FileSystem() { FlushLogs(); }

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

GamePathParts PartsOf(std::string_view gamePath, const fs::path& root) {
  GamePathParts parts{IsAbsoluteGamePath(gamePath) ? fs::path("/") : root,
                      SplitComponents(gamePath)};
  if (HasDrivePrefix(gamePath)) {
    parts.base = PathFromBytes(gamePath.substr(0, 2)) / "\\";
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

fs::path FileSystem::Resolve(std::string_view gamePath) {
  const GamePathParts parts = PartsOf(gamePath, root_);
  fs::path exact = ExactPath(parts);
  if (ExistsNoThrow(exact)) return exact;

  fs::path current = parts.base;
  bool lookingUp = true;
  for (const auto& part : parts.names) {
    fs::path candidate = current / PathFromBytes(part);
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
  return pending != logs_.end() && !pending->second.bytes.Empty();
}

bool FileSystem::ReadAll(std::string_view gamePath, std::string& bytes) {
  // A file named as the game names it, with no log of ours pending for it, is read at once:
  // Resolve would give its exact path, and its status call is spared (a ranking reads every card
  // file). Anything else goes the general way.
  const fs::path exact = ExactPath(PartsOf(gamePath, root_));
  if (!logs_.contains(exact.native()) && ReadWholeFile(exact, bytes)) return true;
  const fs::path p = Resolve(gamePath);
  FlushLogOf(p);
  return ReadWholeFile(p, bytes);
}

TextReader FileSystem::OpenText(std::string_view gamePath) {
  std::string bytes;
  if (!ReadAll(gamePath, bytes)) return TextReader();
  return TextReader(std::move(bytes));
}

TextWriter FileSystem::Create(std::string_view gamePath, TextWriter::Mode mode) {
  return TextWriter(this, Resolve(gamePath), mode);
}

bool FileSystem::ReplaceAtomically(std::string_view gamePath, std::string_view bytes) {
  return WriteAtomically(Resolve(gamePath), bytes);
}

void FileSystem::Touch(std::string_view gamePath) {
  const fs::path p = Resolve(gamePath);
  FlushLogOf(p);
  if (!ExistsNoThrow(p)) WriteFile(p, std::string_view(), true);
}

bool FileSystem::CreateFolder(std::string_view gamePath) {
  const fs::path p = Resolve(gamePath);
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
  const bool removed = fs::remove(p, ec) && !ec;
  if (removed) ForgetFolderCache(p.parent_path());
  return removed;
}

std::vector<std::string> FileSystem::List(std::string_view pattern) {
  FlushLogs();
  std::string folderPart;
  std::string namePart(pattern);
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
    if (!folders[i] && WildcardMatch(namePart, name)) names.push_back(name);
    if (listed) entries.try_emplace(LowerText(name), std::move(name));
  }
  if (listed) folderCache_.insert_or_assign(folder.string(), std::move(entries));
  return names;
}

FileSystem::PendingLog& FileSystem::LogOf(std::string_view fileName) {
  if (fileName.empty()) fileName = "log.txt";
  auto cached = logPathCache_.find(fileName);
  if (cached == logPathCache_.end()) {
    const fs::path path = Resolve(fileName);
    auto [entry, added] = logs_.try_emplace(path.native());
    if (added) entry->second.path = path;
    cached = logPathCache_.emplace(std::string(fileName), &entry->second).first;
  }
  return *cached->second;
}

void FileSystem::AppendLogLine(std::string_view text, std::string_view fileName) {
  PendingLog& log = LogOf(fileName);
  const std::size_t before = log.bytes.Held();
  log.bytes.Append({text, "\r\n"});
  pendingLogBytes_ += log.bytes.Held() - before;
  if (pendingLogBytes_ > kPendingLogLimit) FlushForMemory();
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
  if (pendingLogBytes_ > kPendingLogLimit) FlushForMemory();
}

void FileSystem::AppendLogLines(LogHandle handle, std::span<const std::string> lines) {
  AppendBuffer& bytes = handle->bytes;
  const std::size_t before = bytes.Held();
  for (const std::string& line : lines) bytes.Append({line, "\r\n"});
  pendingLogBytes_ += bytes.Held() - before;
  if (pendingLogBytes_ > kPendingLogLimit) FlushForMemory();
}

void FileSystem::AppendLogLines(LogHandle handle, std::span<const std::string_view> lines) {
  AppendBuffer& bytes = handle->bytes;
  const std::size_t before = bytes.Held();
  for (std::string_view line : lines) bytes.Append({line, "\r\n"});
  pendingLogBytes_ += bytes.Held() - before;
  if (pendingLogBytes_ > kPendingLogLimit) FlushForMemory();
}

void FileSystem::AppendLogLinePieces(LogHandle handle,
                                     std::initializer_list<std::string_view> pieces) {
  AppendBuffer& bytes = handle->bytes;
  const std::size_t before = bytes.Held();
  bytes.Append(pieces);
  bytes.Append("\r\n");
  pendingLogBytes_ += bytes.Held() - before;
  if (pendingLogBytes_ > kPendingLogLimit) FlushForMemory();
}

void FileSystem::FlushLog(PendingLog& log) {
  if (log.bytes.Empty()) return;
  pendingLogBytes_ -= std::min(pendingLogBytes_, log.bytes.Held());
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
  log.anew = true;
}

void FileSystem::EndLogAnew(std::string_view fileName) {
  PendingLog& log = LogOf(fileName);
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
    if (pendingLogBytes_ <= kPendingLogLimit / 2) break;
    FlushLog(*log);
  }
}

void FileSystem::FlushLogOf(const fs::path& path) {
  auto it = logs_.find(path.native());
  if (it == logs_.end()) return;
  FlushLog(it->second);
}

void FileSystem::FlushLogs() {
  for (auto& [path, log] : logs_) FlushLog(log);
  pendingLogBytes_ = 0;
}

void FileSystem::StartViewer(std::string_view gamePath) {
  const fs::path p = Resolve(gamePath);
  FlushLogs();
  if (viewerStarter_) {
    viewerStarter_(gamePath, p);
    return;
  }
  const char* viewer = std::getenv("KAV_VIEWER");
  StartDetached((viewer && *viewer) ? viewer : DefaultViewer(), NameBytes(p));
}

bool FileSystem::AppendToFolderFile(const fs::path& folder, std::string_view name,
                                    std::span<const std::string_view> pieces) {
  const fs::path path = folder / PathFromBytes(name);
  FlushLogOf(path);
  return WriteFile(path, pieces, true);
}

bool FileSystem::WriteFile(const fs::path& path, std::string_view bytes, bool append) {
  return WriteFile(path, std::span<const std::string_view>(&bytes, 1), append);
}

bool FileSystem::WriteFile(const fs::path& path, std::span<const std::string_view> pieces,
                           bool append) {
  std::FILE* f = OpenNativeFile(path, append ? "ab" : "wb");
  if (!f) return false;
  // A listing of the folder kept for case-insensitive lookups learns the file's name (it keeps
  // the first name of each letter case, so a file that was there already changes nothing).
  if (auto it = folderCache_.find(path.parent_path().string()); it != folderCache_.end()) {
    const std::string name = NameBytes(path.filename());
    it->second.try_emplace(LowerText(name), name);
  }
  return WriteAndClose(f, pieces, false);
}

bool FileSystem::WriteAndClose(std::FILE* f, std::span<const std::string_view> pieces, bool cut) {
  bool ok = !(faults_ && faults_->Fails());
  if (ok) ok = WritePieces(f, pieces);
  if (ok) ok = !(faults_ && faults_->Fails()) && std::fflush(f) == 0;
  if (ok && cut) {
    std::uint64_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    ok = CutFile(f, size);
  }
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

bool FileSystem::WriteOver(const fs::path& path, std::span<const std::string_view> pieces) {
  // Opened without following a link, as every write is; anything but a plain file that is
  // there is left to the plain write, which refuses it the same way.
  std::FILE* f = OpenNativeFile(path, "r+b");
  if (!f) return WriteFile(path, pieces, false);
  return WriteAndClose(f, pieces, true);
}

bool FileSystem::WriteAtomically(const fs::path& path, std::string_view bytes) {
  FlushLogOf(path);
  fs::path temp = path;
  temp += ".kavtmp";
  bool ok = false;
  if (std::FILE* f = OpenNativeFile(temp, "wb")) {
    ok = !(faults_ && faults_->Fails());
    if (ok && !bytes.empty()) ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (ok) ok = !(faults_ && faults_->Fails()) && std::fflush(f) == 0 && SyncFile(f);
    ok = (std::fclose(f) == 0) && ok;
  }
  if (ok && !(faults_ && faults_->Fails())) {
    ok = MoveOver(temp, path);
  } else {
    ok = false;
  }
  if (!ok) {
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  ForgetFolderCache(path.parent_path());
  return true;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative match with backtracking to the last "*".
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace kav::platform
