// The line ends of a card file, one bit per byte.
#include "ratings/line_ends.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "platform/carriage_returns.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define KAV_LINE_ENDS_AVX2 1
#endif

namespace kav::ratings {

namespace {

// The positions of the CRs of words[0, count), written to ends; returns how many there are. Each
// word writes four positions whether it holds them or not (a word of 64 bytes of card text
// seldom holds more) and moves on by its count, so that the loop does not branch on the count;
// ends needs room for four entries more than it gets.
[[gnu::always_inline]] inline std::size_t NumberWords(const std::uint64_t* words, std::size_t count,
                                                      std::uint32_t* ends) {
  constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
  std::uint32_t* out = ends;
  for (std::size_t k = 0; k < count; ++k) {
    std::uint64_t w = words[k];
    const auto base = static_cast<std::uint32_t>(k * 64);
    const int crs = std::popcount(w);
    // (The top bit keeps the count of a word that has run out from being a case of its own: the
    // entries it writes then are not counted.)
    for (int j = 0; j < 4; ++j) {
      out[j] = base + static_cast<std::uint32_t>(std::countr_zero(w | kTopBit));
      w &= w - 1;
    }
    if (crs > 4) [[unlikely]] {
      for (std::uint32_t* more = out + 4; w != 0; w &= w - 1)
        *more++ = base + static_cast<std::uint32_t>(std::countr_zero(w));
    }
    out += crs;
  }
  return static_cast<std::size_t>(out - ends);
}

#if KAV_LINE_ENDS_AVX2
// The same with the processor's own counting instructions, which plain x86-64 code lacks.
__attribute__((target("popcnt,bmi"))) std::size_t NumberWordsFast(const std::uint64_t* words,
                                                                  std::size_t count,
                                                                  std::uint32_t* ends) {
  return NumberWords(words, count, ends);
}
#endif

}  // namespace

void LineEnds::Number() {
  numberTried_ = true;
  numbered_ = false;
  // Positions of 32 bits, and one past the end for the entries after the last CR.
  if (bytes_.size() >= 0xFFFFFFFFu) return;
  // A CR a byte at most, four entries written ahead of the count, then the end entries. A card
  // file is tens of kilobytes; for bytes far larger the CRs are counted first, so that the
  // numbers take no more room than the lines need, and beyond kMostNumbered lines they are not
  // numbered at all (the walk then reads every segment the general way).
  constexpr std::size_t kCountFirstAbove = std::size_t{1} << 22;
  constexpr std::size_t kMostNumbered = std::size_t{1} << 24;
  std::size_t need = bytes_.size() + 4 + kEndsAfter;
  if (bytes_.size() > kCountFirstAbove) {
    std::size_t crs = 0;
    for (std::size_t k = 0; k < bits_.size(); ++k)
      crs += static_cast<std::size_t>(std::popcount(bits_[k]));
    if (crs > kMostNumbered) return;
    need = crs + 4 + kEndsAfter;
  }
  if (endsCapacity_ < need) {
    endsCapacity_ = need + need / 4;
    ends_.reset();  // before the new one, so that the two are never held at once
    ends_ = std::make_unique_for_overwrite<std::uint32_t[]>(endsCapacity_);
  }
  std::size_t count;
#if KAV_LINE_ENDS_AVX2
  if (__builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi"))
    count = NumberWordsFast(bits_.data(), bits_.size(), ends_.get());
  else
#endif
    count = NumberWords(bits_.data(), bits_.size(), ends_.get());
  std::fill_n(ends_.get() + count, kEndsAfter, static_cast<std::uint32_t>(bytes_.size()));
  numbered_ = true;
}

void LineEnds::Index(std::string_view bytes) {
  bytes_ = bytes;
  bits_.resize((bytes.size() + 63) / 64);
  numberTried_ = numbered_ = false;
  const char* const data = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) bits_[i / 64] = platform::CarriageReturns64(data + i);
  if (i < n) bits_.back() = 0;
  for (; i < n; ++i)
    if (data[i] == platform::kCarriageReturn) bits_[i / 64] |= std::uint64_t{1} << (i % 64);
}

}  // namespace kav::ratings
