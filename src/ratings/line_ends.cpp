#include "ratings/line_ends.h"

#include "ratings/byte_words.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KAV_LINE_ENDS_SSE2 1
#endif

namespace kav::ratings {

void LineEnds::Index(std::string_view bytes) {
  bytes_ = bytes;
  const std::size_t n = bytes.size();
  bits_.assign((n + 63) / 64, 0);
  const char* const data = bytes.data();
  std::size_t i = 0;
#if KAV_LINE_ENDS_SSE2
  const __m128i crs = _mm_set1_epi8('\r');
  for (; i + 64 <= n; i += 64) {
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * k));
      const auto m = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, crs)));
      mask |= static_cast<std::uint64_t>(m) << (16 * k);
    }
    bits_[i / 64] = mask;
  }
#else
  // Eight bytes at a time past the stretches without a CR.
  for (; i + 8 <= n; i += 8) {
    if (bytes::HasByte(bytes::Load8(data + i), '\r') == 0) continue;
    for (std::size_t k = i; k < i + 8; ++k)
      if (data[k] == '\r') bits_[k / 64] |= std::uint64_t{1} << (k % 64);
  }
#endif
  for (; i < n; ++i)
    if (data[i] == '\r') bits_[i / 64] |= std::uint64_t{1} << (i % 64);
}

}  // namespace kav::ratings
