// Bytes appended in memory before they are written to a file in one go.
#include "platform/append_buffer.h"

#include <algorithm>
#include <cstring>

namespace kav::platform {

namespace {

// The size class of a block size, or -1 for a block made to fit one large append.
int SizeClass(std::size_t capacity) {
  // Capacities double from 256 to 65536, classes 0 to 8: 4096 gives 4, while 5000 equals none of
  // them and gives -1.
  int k = 0;
  for (std::size_t c = BlockPool::kSmallestKept; c <= AppendBuffer::kLargestBlock; c *= 2, ++k)
    if (c == capacity) return k;
  return -1;
}

TextBlock NewBlock(std::size_t capacity) {
  // The bytes are left uninitialized, so only the first `size` of them may be read.
  return TextBlock{std::make_unique_for_overwrite<char[]>(capacity), 0, capacity};
}

}  // namespace

TextBlock BlockOf(std::string_view bytes) {
  TextBlock block = NewBlock(bytes.size());
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(block.bytes.get(), bytes.data(), bytes.size());
  block.size = bytes.size();
  return block;
}

bool BlockPool::Keeps(std::size_t capacity) { return SizeClass(capacity) >= 0; }

// Rounds up to a size class: 300 gives 512 and 0 gives 256, but 70000 stays 70000, which Give will
// not keep.
std::size_t BlockPool::RoomFor(std::size_t size) {
  if (size > AppendBuffer::kLargestBlock) return size;
  std::size_t capacity = kSmallestKept;
  while (capacity < size) capacity *= 2;
  return capacity;
}

// A block with null bytes tells Take and TakeEach to allocate, which they do after releasing the
// lock.
TextBlock BlockPool::TakeKept(int sizeClass) {
  if (sizeClass < 0 || static_cast<std::size_t>(sizeClass) >= spare_.size() ||
      spare_[sizeClass].empty())
    return TextBlock();
  TextBlock block = std::move(spare_[sizeClass].back());
  spare_[sizeClass].pop_back();
  block.size = 0;
  return block;
}

void BlockPool::Keep(TextBlock block, int sizeClass) {
  if (sizeClass < 0) return;
  if (spare_.size() <= static_cast<std::size_t>(sizeClass)) spare_.resize(sizeClass + 1);
  spare_[sizeClass].push_back(std::move(block));
}

TextBlock BlockPool::Take(std::size_t capacity) {
  TextBlock block;
  {
    std::lock_guard lock(mutex_);
    block = TakeKept(SizeClass(capacity));
  }
  return block.bytes ? std::move(block) : NewBlock(capacity);
}

void BlockPool::Give(TextBlock block) {
  const int k = SizeClass(block.capacity);
  if (k < 0) return;
  std::lock_guard lock(mutex_);
  Keep(std::move(block), k);
}

void BlockPool::TakeEach(std::span<const std::size_t> capacities, std::vector<TextBlock>& out) {
  // `out` may already hold blocks; the new ones start here, one per capacity, in the same order.
  const std::size_t first = out.size();
  {
    std::lock_guard lock(mutex_);
    for (const std::size_t capacity : capacities) out.push_back(TakeKept(SizeClass(capacity)));
  }
  for (std::size_t i = 0; i < capacities.size(); ++i)
    if (!out[first + i].bytes) out[first + i] = NewBlock(capacities[i]);
}

void BlockPool::GiveAll(std::vector<TextBlock> blocks) {
  std::lock_guard lock(mutex_);
  for (TextBlock& block : blocks) Keep(std::move(block), SizeClass(block.capacity));
}

void BlockPool::FreeAll() {
  // The kept blocks are swapped out so that they are freed after the lock is released.
  std::vector<std::vector<TextBlock>> spare;
  {
    std::lock_guard lock(mutex_);
    spare.swap(spare_);
  }
}

std::size_t AppendBuffer::Size() const {
  std::size_t size = 0;
  for (const TextBlock& block : blocks_) size += block.size;
  return size;
}

std::vector<std::string_view> AppendBuffer::Pieces() const {
  std::vector<std::string_view> pieces;
  pieces.reserve(blocks_.size());
  for (const TextBlock& block : blocks_) pieces.emplace_back(block.bytes.get(), block.size);
  return pieces;
}

void AppendBuffer::Clear() {
  if (pool_)
    for (TextBlock& block : blocks_) pool_->Give(std::move(block));
  blocks_.clear();
  held_ = 0;
}

std::vector<TextBlock> AppendBuffer::TakeBlocks() {
  std::vector<TextBlock> out;
  out.swap(blocks_);
  held_ = 0;
  return out;
}

void AppendBuffer::AppendBlock(TextBlock block) {
  // Dropping a block without bytes keeps Empty true until there is something to write.
  if (block.size == 0) return;
  held_ += block.capacity;
  blocks_.push_back(std::move(block));
}

char* AppendBuffer::ExtendWithBlock(std::size_t size) {
  const std::size_t next =
      blocks_.empty() ? kFirstBlock : std::min(2 * blocks_.back().capacity, kLargestBlock);
  // Blocks run 4096, 8192 and so on to 65536. An append of 10000 after a 4096 block gets exactly
  // 10000, and the room left in the earlier block stays unused.
  const std::size_t capacity = std::max(next, size);
  blocks_.push_back(pool_ ? pool_->Take(capacity) : NewBlock(capacity));
  held_ += capacity;
  TextBlock& block = blocks_.back();
  // The bytes count as used before the caller has copied them in.
  block.size = size;
  return block.bytes.get();
}

}  // namespace kav::platform
