#include "platform/text_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace kav::platform {

namespace {
constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kEndOfFile = 26;

// The first CR in [from, end), or end when there is none. Most lines of the game's files are a
// few dozen bytes long and a whole archive is read line by line, so sixteen bytes are tested at
// a time where the processor can (eight elsewhere).
std::size_t FindCR(const char* data, std::size_t from, std::size_t end) {
  std::size_t i = from;
#if defined(__SSE2__) || defined(_M_X64)
  const __m128i crs = _mm_set1_epi8(kCR);
  for (; i + 16 <= end; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, crs)));
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  for (; i + 8 <= end; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(kCR));
    const std::uint64_t crs = ~(((x & ~kHigh) + ~kHigh) | x | ~kHigh);  // high bit per CR
    if (crs != 0) break;  // located byte by byte below
  }
#endif
  for (; i < end; ++i)
    if (data[i] == kCR) return i;
  return end;
}
}  // namespace

TextReader::TextReader(std::string contents) : data_(std::move(contents)), open_(true) {
  const auto eof = data_.find(kEndOfFile);
  end_ = eof == std::string::npos ? data_.size() : eof;
}

void TextReader::Seek(std::uint64_t position) {
  pos_ = position > end_ ? end_ : static_cast<std::size_t>(position);
}

std::string TextReader::ReadLine() { return std::string(ReadLineView()); }

std::string_view TextReader::ReadLineView() {
  if (pos_ >= end_) return {};
  const std::size_t start = pos_;
  const std::size_t cr = FindCR(data_.data(), pos_, end_);
  const std::string_view line(data_.data() + start, cr - start);
  pos_ = cr;
  if (pos_ < end_) {
    ++pos_;  // the CR
    if (pos_ < end_ && data_[pos_] == kLF) ++pos_;
  }
  return line;
}

void TextReader::SkipLines(int count) {
  // Only the CRs need counting (the LF a line end consumes is never a CR); eight bytes at a time.
  const char* const begin = data_.data();
  const char* p = begin + pos_;
  const char* const end = begin + end_;
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  constexpr std::uint64_t kCRs = kOnes * static_cast<unsigned char>(kCR);
  while (count > 0 && end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t x = word ^ kCRs;  // zero bytes where the CRs are
    const std::uint64_t crs = ~(((x & ~kHigh) + ~kHigh) | x | ~kHigh);  // high bit per CR
    const int n = static_cast<int>(((crs >> 7) * kOnes) >> 56);         // one bit per CR, summed
    if (n >= count) break;  // the last line end is in this word: byte by byte
    count -= n;
    p += 8;
  }
  for (; count > 0 && p < end; ++p) {
    if (*p != kCR) continue;
    if (--count == 0) {
      ++p;
      if (p < end && *p == kLF) ++p;
      pos_ = static_cast<std::size_t>(p - begin);
      return;
    }
  }
  pos_ = static_cast<std::size_t>(p - begin);
  if (count > 0) pos_ = end_;
}

double TextReader::ReadNumber() {
  if (pos_ >= end_) return 0;
  while (pos_ < end_ && data_[pos_] == ' ') ++pos_;
  // The collected bytes are usually one run of the file (no tab or LF among them): a view.
  const std::size_t start = pos_;
  bool skipped = false;
  while (pos_ < end_) {
    const char c = data_[pos_];
    if (c == ' ' || c == ',' || c == kCR) break;
    skipped |= c == '\t' || c == kLF;
    ++pos_;
  }
  std::string collected;
  std::string_view text(data_.data() + start, pos_ - start);
  if (skipped) {
    for (char c : text)
      if (c != '\t' && c != kLF) collected.push_back(c);
    text = collected;
  }
  while (pos_ < end_ && (data_[pos_] == ' ' || data_[pos_] == '\t' || data_[pos_] == kLF)) ++pos_;
  if (pos_ < end_) {
    if (data_[pos_] == ',') {
      ++pos_;
    } else if (data_[pos_] == kCR) {
      ++pos_;
      if (pos_ < end_ && data_[pos_] == kLF) ++pos_;
    }
  }
  return ParseDecimal(text);
}

std::int32_t TextReader::ReadInt() {
  // A plain integer ended by a comma or a line end, the most common number of the game's files:
  // converted directly; anything else goes the general way.
  const std::size_t start = pos_;
  std::size_t i = pos_;
  while (i < end_ && data_[i] == ' ') ++i;
  const bool negative = i < end_ && data_[i] == '-';
  if (i < end_ && (data_[i] == '-' || data_[i] == '+')) ++i;
  const std::size_t first = i;
  std::int64_t value = 0;
  while (i < end_ && i - first < 9 && data_[i] >= '0' && data_[i] <= '9')
    value = value * 10 + (data_[i++] - '0');
  if (i > first && (i == end_ || data_[i] == ',' || data_[i] == kCR)) {
    if (i < end_ && data_[i++] == kCR && i < end_ && data_[i] == kLF) ++i;
    pos_ = i;
    return static_cast<std::int32_t>(negative ? -value : value);
  }
  pos_ = start;
  return RoundToInt32(ReadNumber());
}

double ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Plain integers (the counts of the card archive, most numbers of the game's files) are
  // converted directly; up to 15 digits the result is exactly what strtod gives.
  if (n > 0 && n <= 16) {
    std::size_t d = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (d < n && n - d <= 15) {
      std::int64_t value = 0;
      for (; d < n && text[d] >= '0' && text[d] <= '9'; ++d) value = value * 10 + (text[d] - '0');
      if (d == n) return text[0] == '-' ? -static_cast<double>(value) : static_cast<double>(value);
    }
  }
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < n && text[j] >= '0' && text[j] <= '9') ++j, ++expDigits;
    if (expDigits == 0) return 0;
    i = j;
  }
  if (i != n) return 0;
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

std::int32_t RoundToInt32(double value) {
  if (!std::isfinite(value)) return 0;
  const double r = std::round(value);
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

}  // namespace kav::platform
