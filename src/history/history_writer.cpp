// The parse's appends to the history folder.
#include "history/history_writer.h"

#include <algorithm>
#include <vector>

namespace kav::history {

namespace {

// Collects the bytes appended to each file and writes them in rounds. An append that takes held_
// past the limit runs FlushForMemory; Flush writes the rest, and the destructor calls it too. Both
// go through FlushFile, which drops a file's bytes and clears complete_ for good when they cannot
// be written, and Reclaim, which returns written blocks to the pool. Call Flush before Complete,
// or bytes still pending are not accounted for.
std::string LowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

}  // namespace

HistoryWriter::HistoryWriter(platform::FileSystem& fs, std::string_view folder,
                             std::size_t heldLimit, unsigned workers)
    : fs_(fs), folder_(fs.Resolve(folder)), heldLimit_(heldLimit) {
  if (workers > 0) workers_ = std::make_unique<platform::BackgroundAppends>(workers);
}

HistoryWriter::~HistoryWriter() { Flush(); }

bool HistoryWriter::NameTheSameFile(std::string_view a, std::string_view b) {
  return a.size() == b.size() && LowerName(a) == LowerName(b);
}

HistoryWriter::File& HistoryWriter::FileNamed(std::string_view name) {
  auto [at, added] = files_.try_emplace(LowerName(name));
  if (added) {
    // The size already counts the new entry, so lanes run 1, 2, 3 and on. The map holds pointers,
    // so a File stays put when the map grows.
    at->second = std::make_unique<File>(&pool_, static_cast<unsigned>(files_.size()));
    at->second->name = std::string(name);
  }
  return *at->second;
}

void HistoryWriter::FlushFile(File& file, bool mayWrite) {
  if (file.pending.Empty()) return;
  // Must come before the buffer is cleared or its blocks taken, while it still knows its capacity.
  held_ -= file.pending.Held();
  if (!workers_) {
    if (!fs_.AppendToFolderFile(folder_, file.name, file.pending.Pieces())) complete_ = false;
    file.pending.Clear();
    return;
  }
  // The folder is checked once for each round of writes, not for every file of it.
  if (mayWrite && file.path.empty()) {
    file.path = fs_.FolderFileForAppend(folder_, file.name);
  } else if (mayWrite) {
    fs_.BeforeAppendTo(file.path);
  }
  if (!mayWrite || file.path.empty()) {
    complete_ = false;
    file.pending.Clear();
    return;
  }
  workers_->Append(file.path, file.pending.TakeBlocks(), file.lane);
}

void HistoryWriter::Reclaim(bool wait) {
  if (!workers_) return;
  pool_.GiveAll(workers_->TakeWritten(false));
  while (wait && workers_->InFlight() > heldLimit_) pool_.GiveAll(workers_->TakeWritten(true));
}

void HistoryWriter::FlushForMemory() {
  std::vector<File*> pending;
  for (auto& [name, file] : files_)
    if (!file->pending.Empty()) pending.push_back(file.get());
  std::sort(pending.begin(), pending.end(),
            [](const File* a, const File* b) { return a->pending.Held() > b->pending.Held(); });
  const bool mayWrite = !workers_ || fs_.FolderMayBeWritten(folder_);
  for (File* file : pending) {
    // With a limit of 16 MiB, writing stops once 8 MiB or less is held.
    if (held_ <= heldLimit_ / 2) break;
    FlushFile(*file, mayWrite);
  }
  Reclaim(true);
}

void HistoryWriter::Flush() {
  const bool mayWrite = !workers_ || fs_.FolderMayBeWritten(folder_);
  for (auto& [name, file] : files_) FlushFile(*file, mayWrite);
  // Waiting first lets the Reclaim below collect the last blocks without waiting itself.
  if (workers_ && !workers_->Wait()) complete_ = false;
  Reclaim(false);
}

}  // namespace kav::history
