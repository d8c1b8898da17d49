// Bytes appended in memory before they are written to a file in one go. They are kept in a list
// of blocks, so that a buffer that grows to megabytes is never copied to a larger one, and
// blocks of a written buffer can be handed on to the next (a BlockPool): memory the process has
// touched once is used again instead of being mapped anew.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace kav::platform {

struct TextBlock {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;  // bytes used
  std::size_t capacity = 0;
};

// A block of exactly these bytes, made where they were laid out (a thread of its own, say) so
// that the writer takes it as it is instead of copying the bytes.
TextBlock BlockOf(std::string_view bytes);

// Blocks of the sizes an AppendBuffer grows by, and of the smaller powers of two that blocks
// laid out elsewhere are made with (RoomFor), kept for reuse. Any thread may take and give.
class BlockPool {
 public:
  static constexpr std::size_t kSmallestKept = 256;

  TextBlock Take(std::size_t capacity);
  void Give(TextBlock block);
  // Many at once, under one lock: a block of each capacity appended to `out`; every block given.
  void TakeEach(std::span<const std::size_t> capacities, std::vector<TextBlock>& out);
  void GiveAll(std::vector<TextBlock> blocks);
  // Frees every block kept.
  void FreeAll();
  // Whether Give keeps a block of that capacity (other blocks are freed).
  static bool Keeps(std::size_t capacity);
  // The capacity, kept by the pool where it can be, of a block for `size` bytes.
  static std::size_t RoomFor(std::size_t size);

 private:
  // A kept block of that size class, or an empty one; the lock held.
  TextBlock TakeKept(int sizeClass);
  void Keep(TextBlock block, int sizeClass);

  std::mutex mutex_;
  std::vector<std::vector<TextBlock>> spare_;  // by size class
};

class AppendBuffer {
 public:
  // The first block is small (most buffers stay small); each further block doubles up to the
  // largest size, and an append larger than that gets a block of its own size.
  static constexpr std::size_t kFirstBlock = 4 * 1024;
  static constexpr std::size_t kLargestBlock = 64 * 1024;

  explicit AppendBuffer(BlockPool* pool = nullptr) : pool_(pool) {}

  // The pieces appended one after the other.
  void Append(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    if (size == 0) return;
    char* out = Extend(size);
    for (std::string_view piece : pieces) {
      if (!piece.empty()) std::memcpy(out, piece.data(), piece.size());
      out += piece.size();
    }
  }
  void Append(std::string_view bytes) { Append({bytes}); }
  // A filled block appended as it is, after the bytes so far.
  void AppendBlock(TextBlock block);

  bool Empty() const { return blocks_.empty(); }
  std::size_t Size() const;
  std::size_t Held() const { return held_; }  // the capacity of the blocks
  // The bytes as pieces, valid until the buffer changes.
  std::vector<std::string_view> Pieces() const;
  // Empty again; the blocks go back to the pool (or are freed).
  void Clear();
  // Empty again; the blocks are handed to the caller.
  std::vector<TextBlock> TakeBlocks();

 private:
  // Room for `size` more bytes at the end, to be filled right away.
  char* Extend(std::size_t size) {
    if (!blocks_.empty()) {
      TextBlock& last = blocks_.back();
      if (last.capacity - last.size >= size) {
        char* at = last.bytes.get() + last.size;
        last.size += size;
        return at;
      }
    }
    return ExtendWithBlock(size);
  }
  char* ExtendWithBlock(std::size_t size);

  BlockPool* pool_;
  std::vector<TextBlock> blocks_;
  std::size_t held_ = 0;
};

}  // namespace kav::platform
