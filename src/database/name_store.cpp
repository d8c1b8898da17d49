// The name store.
#include "database/name_store.h"

#include <cstring>

#include "platform/text_reader.h"

namespace kav::database {

// A growable heap: blocks allocated from large chunks, released only all together.
struct NameStore::Heap {
  explicit Heap(int n) : number(n) {}
  int number;
  std::vector<std::unique_ptr<unsigned char[]>> chunks;
  std::size_t used = 0;      // bytes used in the last chunk
  std::size_t capacity = 0;  // size of the last chunk

  // A block of `bytes`, zero-filled unless the caller fills it; its room runs to the next
  // multiple of eight.
  void* Allocate(std::size_t bytes, bool zeroFill = true) {
    const std::size_t aligned = Aligned(bytes);
    if (chunks.empty() || used + aligned > capacity) {
      const std::size_t size = aligned > kChunk ? aligned : kChunk;
      // Not zero-filled here: each block is cleared when it is handed out, so a chunk's pages
      // are touched only as names fill them.
      chunks.emplace_back(new (std::nothrow) unsigned char[size]);
      if (!chunks.back()) {
        chunks.pop_back();
        return nullptr;
      }
      used = 0;
      capacity = size;
    }
    void* p = chunks.back().get() + used;
    if (zeroFill) std::memset(p, 0, aligned);
    used += aligned;
    return p;
  }
  static std::size_t Aligned(std::size_t bytes) { return (bytes + 7) & ~std::size_t{7}; }
  static constexpr std::size_t kChunk = 256 * 1024;
};

int TypedElementSize(int typeCode, int callerSize) {
  switch (typeCode) {
    case 1:
      return 1;
    case 2:
    case 3:
      return 2;
    case 4:
    case 5:
    case 6:
    case 10:
      return 4;
    case 7:
      return 8;
    case 8:
      return 10;
    case 9:
      return callerSize;
    default:
      return 0;
  }
}

NameStore::NameStore() = default;
NameStore::~NameStore() = default;

void NameStore::Start() {
  if (current_) stack_.push_back(std::move(current_));
  current_ = std::make_unique<Heap>(nextHeapNumber_++);
}

void NameStore::TearDown() {
  current_.reset();
  if (!stack_.empty()) {
    current_ = std::move(stack_.back());
    stack_.pop_back();
  }
}

void* NameStore::AllocateTypedArray(int typeCode, int count, int elementSize) {
  const int size = TypedElementSize(typeCode, elementSize);
  if (!current_) current_ = std::make_unique<Heap>(nextHeapNumber_++);
  if (size <= 0 || count < 0) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(size) * (static_cast<std::size_t>(count) + 1) +
                            sizeof(TypedArrayHeader);
  auto* block = static_cast<unsigned char*>(current_->Allocate(bytes));
  if (!block) return nullptr;
  auto* header = reinterpret_cast<TypedArrayHeader*>(block);
  *header = {typeCode, size, current_->number, 1, count};
  return block + sizeof(TypedArrayHeader);
}

const TypedArrayHeader* NameStore::HeaderOf(const void* array) {
  if (!array) return nullptr;
  return reinterpret_cast<const TypedArrayHeader*>(static_cast<const unsigned char*>(array) -
                                                   sizeof(TypedArrayHeader));
}

NameText NameStore::Make(std::string_view text) { return Make(text, {}, {}); }

NameText NameStore::Make(std::string_view first, std::string_view second, std::string_view third) {
  // The typed array of type 1 that AllocateTypedArray makes for the name and its zero, filled
  // here directly: the name's bytes are copied in and only the rest of the block is cleared
  // (a load makes thousands of names).
  if (!current_) current_ = std::make_unique<Heap>(nextHeapNumber_++);
  const std::size_t size = first.size() + second.size() + third.size();
  const int count = static_cast<int>(size) + 1;
  if (count < 0) return NameText();
  const std::size_t bytes = static_cast<std::size_t>(count) + 1 + sizeof(TypedArrayHeader);
  auto* block = static_cast<unsigned char*>(current_->Allocate(bytes, false));
  if (!block) return NameText();
  *reinterpret_cast<TypedArrayHeader*>(block) = {1, 1, current_->number, 1, count};
  char* const name = reinterpret_cast<char*>(block + sizeof(TypedArrayHeader));
  char* at = name;
  for (std::string_view part : {first, second, third}) {
    if (!part.empty()) std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  std::memset(at, 0, Heap::Aligned(bytes) - sizeof(TypedArrayHeader) - size);
  return NameText(name);
}

NameText NameStore::ReadLine(platform::TextReader& reader) { return Make(reader.ReadLineView()); }

}  // namespace kav::database
