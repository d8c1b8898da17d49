// The parse's appends to the history folder. A parse appends a few hundred thousand entries to
// a couple of thousand files; opening a file per entry, or looking its path up on disk, would
// cost far more than the bytes. So every file's entries collect in memory and each file is
// written in one go (one open, one write, one close) when the parse ends, or earlier, largest
// first, when the collected bytes pass a bound. The writes run on worker threads (the copies
// into the page cache were most of the parse's time); each file stays on one worker, so its
// bytes arrive in order, and the written blocks come back for the next entries. With no
// workers every file is written on the calling thread, the plain form the tests compare with.
// Nothing reads the history files while the parse runs, and the parse flushes the writer (and
// waits for its workers) before it returns.
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/append_buffer.h"
#include "platform/background_appends.h"
#include "platform/file_system.h"

namespace kav::history {

class HistoryWriter {
 public:
  struct File {
    File(platform::BlockPool* pool, unsigned worker) : pending(pool), lane(worker) {}
    std::string name;            // inside the folder, as first asked for
    std::filesystem::path path;  // once first written on a worker
    platform::AppendBuffer pending;
    unsigned lane;  // the worker that writes it
  };

  // The bound on the memory the pending bytes hold; past it the largest files are written until
  // half of it is left, so that the many small files go on collecting. As much again may be on
  // its way to the files.
  static constexpr std::size_t kHeldLimit = 16u << 20;
  static constexpr unsigned kWorkers = 3;

  // The folder is resolved once; the files are named inside it directly.
  HistoryWriter(platform::FileSystem& fs, std::string_view folder,
                std::size_t heldLimit = kHeldLimit, unsigned workers = kWorkers);
  ~HistoryWriter();
  HistoryWriter(const HistoryWriter&) = delete;
  HistoryWriter& operator=(const HistoryWriter&) = delete;

  // The file of that name in the folder (a name from FileSafeName with its suffix). Names that
  // differ only in letter case name the same file, as they do on the game's system. The
  // reference stays valid as long as the writer.
  File& FileNamed(std::string_view name);
  // True when FileNamed gives the same file for both names.
  static bool NameTheSameFile(std::string_view a, std::string_view b);

  // The pieces appended one after the other (line ends are pieces of their own).
  void Append(File& file, std::initializer_list<std::string_view> pieces) {
    const std::size_t before = file.pending.Held();
    file.pending.Append(pieces);
    held_ += file.pending.Held() - before;
    if (held_ > heldLimit_) FlushForMemory();
  }

  // A block of whole entries appended as it is (BlockOf).
  void AppendBlock(File& file, platform::TextBlock block) {
    held_ += block.capacity;
    file.pending.AppendBlock(std::move(block));
    if (held_ > heldLimit_) FlushForMemory();
  }

  // Writes every file's pending bytes, and waits until they are written.
  void Flush();
  // True while every write so far reached its file (a full disk or a refused folder ends it).
  bool Complete() const { return complete_; }
  // The written blocks kept for reuse: blocks for AppendBlock are best taken from here (in the
  // sizes of BlockPool::RoomFor), on any thread, so that the memory goes round.
  platform::BlockPool& Blocks() { return pool_; }

 private:
  // mayWrite: the folder's check of this round of writes.
  void FlushFile(File& file, bool mayWrite);
  void FlushForMemory();
  // Takes the blocks the workers wrote back into the pool; with wait, first waits until the
  // bytes on their way are within the bound.
  void Reclaim(bool wait);

  platform::FileSystem& fs_;
  std::filesystem::path folder_;
  // Blocks of written files, for the files that go on collecting.
  platform::BlockPool pool_;
  // By the name in lower case (ASCII letters).
  std::unordered_map<std::string, std::unique_ptr<File>> files_;
  const std::size_t heldLimit_;
  std::size_t held_ = 0;  // block capacity held by all files
  bool complete_ = true;
  std::unique_ptr<platform::BackgroundAppends> workers_;  // none: written on this thread
};

}  // namespace kav::history
