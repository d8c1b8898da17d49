// Whether any of a fixed set of texts occurs in a stretch of bytes, looking at only a few of its
// bytes: the contender scoring asks this of every segment of the archive, and nearly every answer
// is no.
//
// With W the length of the shortest text and B = min(W, 3), every occurrence of a text covers a
// whole block of B bytes starting at a multiple of W - B + 1. Only those blocks are looked at;
// a block that occurs among the first W bytes of some text is then checked for the texts that
// hold it there. The blocks are tested independently of each other, so the tests overlap in the
// processor instead of waiting one for another.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kav::ratings {

class TextSetSearch {
 public:
  // Adds a text to look for; an empty text is never found.
  void Add(std::string_view text);
  // True when at least one of the texts occurs in bytes.
  bool AnyIn(std::string_view bytes) const;

 private:
  static constexpr unsigned kSlotBits = 15;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  std::size_t BlockHash(const char* p) const {
    std::uint32_t v = static_cast<unsigned char>(p[0]);
    if (block_ >= 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8;
    if (block_ >= 3) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16;
    return (v * 2654435761u) >> (32 - kSlotBits);
  }
  void Prepare();

  struct Place {
    std::uint32_t slot;  // the block's hash
    std::uint32_t text;  // index into texts_
    std::size_t offset;  // where the block starts in the text
  };
  std::vector<std::string> texts_;
  std::size_t window_ = 0;      // W
  std::size_t block_ = 1;       // B
  std::bitset<kSlots> blocks_;  // the hashes of the blocks of every text's first W bytes
  std::vector<Place> places_;   // those blocks, ordered by hash
};

}  // namespace kav::ratings
