// The name store: every name of the game database lives in a private heap that is created at
// start-up and destroyed whole at exit; names are never freed one by one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kav::platform {
class TextReader;
}

namespace kav::database {

// A zero-terminated copy of a name held in the name store. A null NameText means no name and
// reads as the empty text everywhere.
class NameText {
 public:
  NameText() = default;
  explicit NameText(const char* bytes) : bytes_(bytes) {}

  bool IsNull() const { return bytes_ == nullptr; }
  const char* CStr() const { return bytes_ ? bytes_ : ""; }
  std::string_view View() const { return bytes_ ? std::string_view(bytes_) : std::string_view(); }
  std::string Str() const { return std::string(View()); }

  friend bool operator==(NameText a, NameText b) { return a.View() == b.View(); }
  friend bool operator==(NameText a, std::string_view b) { return a.View() == b; }

 private:
  const char* bytes_ = nullptr;
};

// The header in front of every typed array: five 32-bit words.
struct TypedArrayHeader {
  std::int32_t typeCode;
  std::int32_t elementSize;
  std::int32_t heap;  // number of the heap the array came from
  std::int32_t one;   // always 1
  std::int32_t count;
};

// The element size of a typed array's type code (type 9 takes the caller's size); 0 for codes
// that allocate nothing.
int TypedElementSize(int typeCode, int callerSize);

class NameStore {
 public:
  NameStore();
  ~NameStore();
  NameStore(const NameStore&) = delete;
  NameStore& operator=(const NameStore&) = delete;

  // A new heap becomes current; the current one, if any, is pushed.
  void Start();
  // Destroys the current heap with everything in it; the previous one becomes current.
  void TearDown();
  bool HasCurrentHeap() const { return current_ != nullptr; }

  // Zero-filled: a header followed by elementSize x (count + 1) bytes; the address of element
  // 0, or null when the type allocates nothing.
  void* AllocateTypedArray(int typeCode, int count, int elementSize = 0);
  static const TypedArrayHeader* HeaderOf(const void* array);

  NameText Make(std::string_view text);
  // A name made of three texts one after the other (a record's text with " and " put in).
  NameText Make(std::string_view first, std::string_view second, std::string_view third);
  NameText ReadLine(platform::TextReader& reader);

 private:
  struct Heap;
  std::unique_ptr<Heap> current_;
  std::vector<std::unique_ptr<Heap>> stack_;
  int nextHeapNumber_ = 1;
};

}  // namespace kav::database
