// The parse's appends to the history folder. A parse appends a few hundred thousand entries to
// a couple of thousand files; opening a file per entry, or looking its path up on disk, would
// cost far more than the bytes. So every file's entries collect in memory and each file is
// written in one go (one open, one write, one close) when the parse ends, or earlier, largest
// first, when the collected bytes pass a bound. Nothing reads the history files while the parse
// runs, and the parse flushes the writer before it returns.
#pragma once

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"

namespace kav::history {

class HistoryWriter {
 public:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;  // bytes used
    std::size_t capacity = 0;
  };
  // One file's pending bytes: a list of blocks, so that a growing file is never copied.
  struct File {
    std::string name;  // inside the folder, as first asked for
    std::vector<Block> blocks;
    std::size_t held = 0;  // capacity of all blocks
  };

  // The folder is resolved once; the files are named inside it directly.
  HistoryWriter(platform::FileSystem& fs, std::string_view folder);
  ~HistoryWriter();
  HistoryWriter(const HistoryWriter&) = delete;
  HistoryWriter& operator=(const HistoryWriter&) = delete;

  // The file of that name in the folder (a name from FileSafeName with its suffix). Names that
  // differ only in letter case name the same file, as they do on the game's system. The
  // reference stays valid as long as the writer.
  File& FileNamed(std::string_view name);

  // The pieces appended one after the other (line ends are pieces of their own).
  void Append(File& file, std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    char* out = Extend(file, size);
    for (std::string_view piece : pieces) {
      if (!piece.empty()) std::memcpy(out, piece.data(), piece.size());
      out += piece.size();
    }
  }

  // Writes every file's pending bytes.
  void Flush();

 private:
  // Room for `size` more bytes at the end of the file, to be filled right away.
  char* Extend(File& file, std::size_t size) {
    if (!file.blocks.empty()) {
      Block& last = file.blocks.back();
      if (last.capacity - last.size >= size) {
        char* at = last.bytes.get() + last.size;
        last.size += size;
        return at;
      }
    }
    return ExtendWithBlock(file, size);
  }
  char* ExtendWithBlock(File& file, std::size_t size);
  void FlushFile(File& file);
  void FlushForMemory();
  Block NewBlock(std::size_t capacity);
  void FreeBlock(Block block);

  platform::FileSystem& fs_;
  std::filesystem::path folder_;
  // By the name in lower case (ASCII letters).
  std::unordered_map<std::string, std::unique_ptr<File>> files_;
  std::size_t held_ = 0;  // block capacity held by all files
  // Blocks of written files, by size class (4 KB, 8 KB, ...), for the files that go on
  // collecting: reused memory is already mapped.
  std::vector<std::vector<Block>> spare_;
};

}  // namespace kav::history
