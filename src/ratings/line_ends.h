// The line ends of a card file, one bit per byte: lets a walk that only wants the lengths of
// most lines (OutlineWalk::NextOutline) measure them without reading them one by one.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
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
  // The last CR at or after `from` and before `at` (at most the size of the bytes); `at` when
  // there is none.
  std::size_t Previous(std::size_t from, std::size_t at) const {
    if (at <= from) return at;
    std::size_t word = (at - 1) >> 6;
    std::uint64_t w = bits_[word] & (~std::uint64_t{0} >> (63 - ((at - 1) & 63)));
    while (w == 0) {
      if (word == 0 || (word << 6) <= from) return at;
      w = bits_[--word];
    }
    const std::size_t cr = (word << 6) + 63 - static_cast<std::size_t>(std::countl_zero(w));
    return cr >= from ? cr : at;
  }
  // The CRs numbered in order, for a walk that takes all the line ends of a segment at once:
  // Ends()[k] is the position of the k-th CR, and after the last one at least kEndsAfter more
  // entries hold the size of the bytes, so that a walk may look a few CRs ahead before it checks
  // them against the end. Numbered from the index on the first call after it is made (and
  // complete); null for bytes of 4 GiB or more, whose positions the numbers cannot hold, and for
  // bytes of more than 16 million lines, whose numbers would take too much memory.
  static constexpr std::size_t kEndsAfter = 16;
  const std::uint32_t* Ends() {
    if (!numberTried_) Number();
    return numbered_ ? ends_.get() : nullptr;
  }
  // The number of the first CR at or after `at`, counting from `from`, the number of one near it
  // (a walk's last one: it moves on by a few lines at a time).
  std::size_t EndNumberFrom(std::size_t from, std::size_t at) const {
    while (from > 0 && ends_[from - 1] >= at) --from;
    while (ends_[from] < at) ++from;
    return from;
  }

  // Where the line after the one that ends at end begins: after the CR and one LF right after
  // it; the end of the bytes stays there.
  std::size_t After(std::size_t end) const {
    if (end >= bytes_.size()) return bytes_.size();
    ++end;
    if (end < bytes_.size() && bytes_[end] == '\n') ++end;
    return end;
  }
  // The line end `count` lines on from the line end `end`, each line end the next CR: the end of
  // the bytes when they run out first (or when end is there already). lineOf80 is set when one
  // of those lines but the last is exactly 80 characters long (a line runs from After of the
  // line end before it up to its own).
  std::size_t SkipLines(std::size_t end, int count, bool& lineOf80) const {
    const std::size_t n = bytes_.size();
    if (count <= 0 || end >= n) return end;
    // The CRs are taken one after the other from the words of the index, so that finding the
    // next does not wait for the byte after the last.
    std::size_t word = (end + 1) >> 6;
    std::uint64_t w =
        word < bits_.size() ? bits_[word] & (~std::uint64_t{0} << ((end + 1) & 63)) : 0;
    for (int i = 1; i <= count; ++i) {
      while (w == 0) {
        if (++word >= bits_.size()) {
          if (i < count && n - After(end) == 80) lineOf80 = true;
          return n;
        }
        w = bits_[word];
      }
      const std::size_t next = (word << 6) + static_cast<std::size_t>(std::countr_zero(w));
      w &= w - 1;
      // 80 characters and the CR before them, with or without its LF.
      if (next - end - 81 <= 1 && i < count && next - After(end) == 80) lineOf80 = true;
      end = next;
    }
    return end;
  }

 private:
  void Number();

  std::string_view bytes_;
  std::vector<std::uint64_t> bits_;  // bit i of word k: byte 64 k + i is a CR
  // The numbered CRs (Number), in a buffer kept from file to file, never cleared: only the
  // entries Number writes are read.
  std::unique_ptr<std::uint32_t[]> ends_;
  std::size_t endsCapacity_ = 0;
  bool numberTried_ = false;  // since the index was made
  bool numbered_ = false;
};

}  // namespace kav::ratings
