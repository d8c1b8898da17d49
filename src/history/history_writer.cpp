#include "history/history_writer.h"

#include <algorithm>

namespace kav::history {

namespace {

// A file's first block is small, since most holders' files keep a few entries; each further
// block doubles up to the largest size, so that a wrestler's file of a megabyte takes a few
// dozen blocks and a written file a few large writes.
constexpr std::size_t kFirstBlock = 4 * 1024;
constexpr std::size_t kLargestBlock = 64 * 1024;
// The bound on the memory the pending bytes hold; past it the largest files are written until
// half of it is left, so that the many small files go on collecting.
constexpr std::size_t kHeldLimit = 64u << 20;

// The size class of a block size, or -1 for a block made to fit one large entry.
int SizeClass(std::size_t capacity) {
  int k = 0;
  for (std::size_t c = kFirstBlock; c <= kLargestBlock; c *= 2, ++k)
    if (c == capacity) return k;
  return -1;
}

std::string LowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

}  // namespace

HistoryWriter::HistoryWriter(platform::FileSystem& fs, std::string_view folder)
    : fs_(fs), folder_(fs.Resolve(folder)) {}

HistoryWriter::~HistoryWriter() { Flush(); }

HistoryWriter::File& HistoryWriter::FileNamed(std::string_view name) {
  auto [at, added] = files_.try_emplace(LowerName(name));
  if (added) {
    at->second = std::make_unique<File>();
    at->second->name = std::string(name);
  }
  return *at->second;
}

HistoryWriter::Block HistoryWriter::NewBlock(std::size_t capacity) {
  const int k = SizeClass(capacity);
  if (k >= 0 && static_cast<std::size_t>(k) < spare_.size() && !spare_[k].empty()) {
    Block block = std::move(spare_[k].back());
    spare_[k].pop_back();
    block.size = 0;
    return block;
  }
  return Block{std::make_unique_for_overwrite<char[]>(capacity), 0, capacity};
}

void HistoryWriter::FreeBlock(Block block) {
  const int k = SizeClass(block.capacity);
  if (k < 0) return;
  if (spare_.size() <= static_cast<std::size_t>(k)) spare_.resize(k + 1);
  spare_[k].push_back(std::move(block));
}

char* HistoryWriter::ExtendWithBlock(File& file, std::size_t size) {
  std::size_t capacity =
      file.blocks.empty() ? kFirstBlock : std::min(2 * file.blocks.back().capacity, kLargestBlock);
  capacity = std::max(capacity, size);
  if (held_ + capacity > kHeldLimit) FlushForMemory();
  file.blocks.push_back(NewBlock(capacity));
  file.held += capacity;
  held_ += capacity;
  Block& block = file.blocks.back();
  block.size = size;
  return block.bytes.get();
}

void HistoryWriter::FlushFile(File& file) {
  if (file.blocks.empty()) return;
  std::vector<std::string_view> pieces;
  pieces.reserve(file.blocks.size());
  for (const Block& block : file.blocks) pieces.emplace_back(block.bytes.get(), block.size);
  fs_.AppendToFolderFile(folder_, file.name, pieces);
  for (Block& block : file.blocks) FreeBlock(std::move(block));
  file.blocks.clear();
  held_ -= file.held;
  file.held = 0;
}

void HistoryWriter::FlushForMemory() {
  std::vector<File*> pending;
  for (auto& [name, file] : files_)
    if (!file->blocks.empty()) pending.push_back(file.get());
  std::sort(pending.begin(), pending.end(),
            [](const File* a, const File* b) { return a->held > b->held; });
  for (File* file : pending) {
    if (held_ <= kHeldLimit / 2) break;
    FlushFile(*file);
  }
}

void HistoryWriter::Flush() {
  for (auto& [name, file] : files_) FlushFile(*file);
  spare_.clear();
}

}  // namespace kav::history
