// Sequential reading of the game's text files with the game's own conventions.
#include "platform/text_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/byte_words.h"
#include "platform/carriage_returns.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KAV_TEXT_READER_SSE2 1
#endif

namespace kav::platform {

namespace {
constexpr char kCR = kCarriageReturn;
constexpr char kLF = 10;
constexpr char kEndOfFile = 26;
// Exact doubles: a quotient of digits by one of these is correctly rounded, as strtod's result.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

TextReader::TextReader(std::string contents) : data_(std::move(contents)), open_(true) {
  const auto eof = data_.find(kEndOfFile);
  end_ = eof == std::string::npos ? data_.size() : eof;
}

TextReader TextReader::ForFile(std::string bytes) {
  // A file with no CR at all and some LF was copied through a tool that converts line ends: its
  // LFs end its lines. It is read as the game would have written it.
  if (bytes.find('\n') != std::string::npos && bytes.find('\r') == std::string::npos) {
    std::string crlf;
    crlf.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
      if (c == '\n') crlf.push_back('\r');
      crlf.push_back(c);
    }
    bytes = std::move(crlf);
  }
  return TextReader(std::move(bytes));
}

std::string TextReader::ReadLine() { return std::string(ReadLineView()); }

std::string_view TextReader::ReadLineView() {
  if (pos_ >= end_) return {};
  const std::size_t start = pos_;
  const std::size_t cr = NextCarriageReturn(std::string_view(data_.data(), end_), pos_);
  const std::string_view line(data_.data() + start, cr - start);
  pos_ = cr;
  if (pos_ < end_) {
    ++pos_;  // the CR
    if (pos_ < end_ && data_[pos_] == kLF) ++pos_;
  }
  return line;
}

void TextReader::SkipLines(int count) {
  // Only the CRs need counting (the LF a line end consumes is never a CR), 64 bytes at a time.
  const char* const begin = data_.data();
  const char* p = begin + pos_;
  const char* const end = begin + end_;
  while (count > 0 && end - p >= 64) {
    std::uint64_t crs = CarriageReturns64(p);
    const int n = std::popcount(crs);
    if (n < count) {
      count -= n;
      p += 64;
      continue;
    }
    for (int k = 1; k < count; ++k) crs &= crs - 1;  // the count-th CR ends the last line
    p += std::countr_zero(crs) + 1;
    if (p < end && *p == kLF) ++p;
    pos_ = static_cast<std::size_t>(p - begin);
    return;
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

void TextReader::SkipNumbers(int count) {
  if (count <= 0) return;
  // Each read collects its field up to the comma (or the CR) and takes that one byte: with no
  // blank, tab or LF in the line, `count` fields with a comma between each two end at the CR.
  const auto passLine = [&](std::size_t cr) {
    pos_ = cr + 1;
    if (pos_ < end_ && data_[pos_] == kLF) ++pos_;
  };
  const char* const base = data_.data();
  std::size_t i = pos_;
  int commas = 0;
#if KAV_TEXT_READER_SSE2
  // Sixteen bytes at a time: the number lines of the points files are about that long.
  for (; i + 16 <= data_.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    const auto is = [&](char c) {
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
    };
    const unsigned crs = is(kCR);
    const unsigned before = crs != 0 ? (crs & (0u - crs)) - 1 : 0xFFFFu;  // bytes up to the CR
    if ((is(' ') | is('\t') | is(kLF)) & before) return PassFields(count);
    commas += std::popcount(is(',') & before);
    if (crs == 0) continue;
    const std::size_t cr = i + static_cast<std::size_t>(std::countr_zero(crs));
    if (cr < end_ && commas == count - 1) return passLine(cr);
    return PassFields(count);
  }
#endif
  for (; i < end_; ++i) {
    const char c = base[i];
    if (c == ' ' || c == '\t' || c == kLF) break;
    if (c == kCR) {
      if (commas == count - 1) return passLine(i);
      break;
    }
    commas += c == ',';
  }
  PassFields(count);
}

// Field by field: a field of plain bytes ended by a comma or a CR is passed at once, as
// ReadNumber passes it; from the first other field on, the numbers are read.
void TextReader::PassFields(int count) {
  const char* const base = data_.data();
  for (int k = 0; k < count; ++k) {
    std::size_t i = pos_;
    while (i < end_ && base[i] != ',' && base[i] != kCR && base[i] != ' ' && base[i] != '\t' &&
           base[i] != kLF)
      ++i;
    if (i >= end_ || (base[i] != ',' && base[i] != kCR)) {
      for (; k < count; ++k) ReadNumber();
      return;
    }
    pos_ = i + 1;
    if (base[i] == kCR && pos_ < end_ && base[pos_] == kLF) ++pos_;
  }
}

double TextReader::ReadNumber() {
  if (pos_ >= end_) return 0;
  // A plain number (digits with an optional sign and fraction, at most 15 digits) ended by a
  // comma or a line end, the score totals of the points files: converted directly, exactly as
  // ParseDecimal converts it; anything else goes the general way. The byte at the end (byte 26,
  // or the zero after the text) is no digit, point, comma or CR: the scan needs no bounds check.
  {
    const char* const end = data_.data() + end_;
    const char* p = data_.data() + pos_;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    std::int64_t value = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    for (;; ++p) {
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
      if (digit < 10) {
        if (++digits > 15) break;  // too long to convert directly (and beyond 64 bits)
        value = value * 10 + digit;
        fraction += point;
      } else if (*p == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (digits > 0 && digits <= 15 && (p == end || *p == ',' || *p == kCR)) {
      if (*p == ',') {
        ++p;
      } else if (*p == kCR && *++p == kLF && p < end) {
        ++p;
      }
      pos_ = static_cast<std::size_t>(p - data_.data());
      const double magnitude = static_cast<double>(value) / kPowersOfTen[fraction];
      return negative ? -magnitude : magnitude;
    }
  }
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

double ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Plain integers and plain fractions (the counts of the card archive, the score totals of the
  // points files) are converted directly: with at most 15 digits the digits are an exact double
  // and so is the power of ten, and their correctly rounded quotient is exactly what strtod gives.
  if (n > 0 && n <= 17) {
    std::size_t d = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    std::int64_t value = 0;
    std::size_t digits = 0, fraction = 0;
    bool point = false;
    for (; d < n; ++d) {
      const char c = text[d];
      if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        ++digits;
        fraction += point;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (d == n && digits > 0 && digits <= 15) {
      const double magnitude = static_cast<double>(value) / kPowersOfTen[fraction];
      return text[0] == '-' ? -magnitude : magnitude;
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
