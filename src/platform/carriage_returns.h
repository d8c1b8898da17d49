// The one scan for carriage returns (the line ends of the game's files) that every reader shares.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/byte_words.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KAV_CARRIAGE_RETURNS_SSE2 1
#endif

namespace kav::platform {

inline constexpr char kCarriageReturn = '\r';

// Bit i set where p[i] is a CR, for the 16 bytes from p.
inline std::uint32_t CarriageReturns16(const char* p) {
#if KAV_CARRIAGE_RETURNS_SSE2
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(kCarriageReturn))));
#else
  // The high bit of each matching byte, gathered into the top byte by the multiply.
  auto eight = [](const char* q) -> std::uint32_t {
    const std::uint64_t high = bytes::BytesEqual(bytes::Load8(q), kCarriageReturn) >> 7;
    return static_cast<std::uint32_t>((high * 0x0102040810204080ull) >> 56);
  };
  return eight(p) | eight(p + 8) << 8;
#endif
}

// Bit i set where p[i] is a CR, for the 64 bytes from p.
inline std::uint64_t CarriageReturns64(const char* p) {
  return std::uint64_t{CarriageReturns16(p)} | std::uint64_t{CarriageReturns16(p + 16)} << 16 |
         std::uint64_t{CarriageReturns16(p + 32)} << 32 |
         std::uint64_t{CarriageReturns16(p + 48)} << 48;
}

// The first CR of bytes at or after from; bytes.size() when there is none. Lines are short, so
// the bytes are looked at sixteen at a time.
inline std::size_t NextCarriageReturn(std::string_view bytes, std::size_t from) {
  const char* const data = bytes.data();
  std::size_t i = from;
  for (; i + 16 <= bytes.size(); i += 16)
    if (const std::uint32_t crs = CarriageReturns16(data + i); crs != 0)
      return i + static_cast<std::size_t>(std::countr_zero(crs));
  for (; i < bytes.size(); ++i)
    if (data[i] == kCarriageReturn) return i;
  return bytes.size();
}

// The CRs of bytes one after another, 64 bytes looked at a time.
class CarriageReturnScan {
 public:
  explicit CarriageReturnScan(std::string_view bytes, std::size_t from = 0)
      : data_(bytes.data()), size_(bytes.size()), end_(from) {}

  // The next CR's position; the size of the bytes when there is none.
  std::size_t Next() {
    while (mask_ == 0) {
      if (end_ >= size_) return size_;
      block_ = end_;
      if (end_ + 64 <= size_) {
        mask_ = CarriageReturns64(data_ + end_);
        end_ += 64;
      } else {
        for (std::size_t k = 0; end_ + k < size_; ++k)
          mask_ |= std::uint64_t{data_[end_ + k] == kCarriageReturn} << k;
        end_ = size_;
      }
    }
    const std::size_t at = block_ + static_cast<std::size_t>(std::countr_zero(mask_));
    mask_ &= mask_ - 1;
    return at;
  }

 private:
  const char* data_;
  std::size_t size_;
  std::size_t block_ = 0, end_ = 0;  // the block of mask_, and the first byte after it
  std::uint64_t mask_ = 0;           // its CRs not handed out yet
};

}  // namespace kav::platform
