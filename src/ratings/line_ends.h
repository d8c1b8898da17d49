// The line ends of a card file, one bit per byte: lets a walk that only wants the lengths of
// most lines (CardArchiveReader::NextOutline) measure them without reading them one by one.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kav::ratings {

class LineEnds {
 public:
  // Marks every CR of bytes (the reader's bytes: up to the end or the first byte 26), which the
  // index refers to until the next call.
  void Index(std::string_view bytes);

  // The first CR at or after from; the end of the bytes when there is none.
  std::size_t Next(std::size_t from) const {
    std::size_t word = from >> 6;
    if (word >= bits_.size()) return bytes_.size();
    std::uint64_t w = bits_[word] & (~std::uint64_t{0} << (from & 63));
    while (w == 0) {
      if (++word == bits_.size()) return bytes_.size();
      w = bits_[word];
    }
    return (word << 6) + static_cast<std::size_t>(std::countr_zero(w));
  }
  // Where the line after the one that ends at end begins: after the CR and one LF right after
  // it; the end of the bytes stays there.
  std::size_t After(std::size_t end) const {
    if (end >= bytes_.size()) return bytes_.size();
    ++end;
    if (end < bytes_.size() && bytes_[end] == '\n') ++end;
    return end;
  }

 private:
  std::string_view bytes_;
  std::vector<std::uint64_t> bits_;  // bit i of word k: byte 64 k + i is a CR
};

}  // namespace kav::ratings
