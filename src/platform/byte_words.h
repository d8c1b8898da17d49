// Tests on eight bytes at a time, for the scans that run over every line of the game's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kav::platform::bytes {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;

inline std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Nonzero when one of the eight bytes equals c: the high bit of each such byte is set (a byte
// after a match may be marked too, so use it to skip, not to locate).
inline std::uint64_t HasByte(std::uint64_t x, unsigned char c) {
  const std::uint64_t y = x ^ (kOnes * c);
  return (y - kOnes) & ~y & kHighs;
}

// The high bit of exactly the bytes that equal c.
inline std::uint64_t BytesEqual(std::uint64_t x, unsigned char c) {
  const std::uint64_t y = x ^ (kOnes * c);
  const std::uint64_t low7 = kOnes * 127;
  return ~(((y & low7) + low7) | y | low7);
}

// Nonzero when two neighbouring bytes of the eight both equal c.
inline std::uint64_t HasPair(std::uint64_t x, unsigned char c) {
  const std::uint64_t e = BytesEqual(x, c);
  return e & (e << 8);
}

// Nonzero when one of the eight bytes lies strictly between lo and hi (0 <= lo < hi <= 128);
// bytes of 128 and above never count.
inline std::uint64_t HasBetween(std::uint64_t x, unsigned lo, unsigned hi) {
  const std::uint64_t low7 = x & (kOnes * 127);
  return (kOnes * (127 + hi) - low7) & ~x & (low7 + kOnes * (127 - lo)) & kHighs;
}

// Whether a[0, size) and b[0, size) are the same bytes, eight at a time: the texts compared
// (names, patterns, headers) are short, and a call to compare them costs more than the compare.
inline bool SameBytes(const char* a, const char* b, std::size_t size) {
  if (size >= 8) {
    for (std::size_t k = 0; k + 8 < size; k += 8)
      if (Load8(a + k) != Load8(b + k)) return false;
    return Load8(a + size - 8) == Load8(b + size - 8);
  }
  for (std::size_t k = 0; k < size; ++k)
    if (a[k] != b[k]) return false;
  return true;
}

}  // namespace kav::platform::bytes
