#include "platform/text_reader.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace kav::platform {

namespace {
constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kEndOfFile = 26;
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
  std::size_t cr = data_.find(kCR, pos_);
  if (cr == std::string::npos || cr > end_) cr = end_;
  const std::string_view line(data_.data() + start, cr - start);
  pos_ = cr;
  if (pos_ < end_) {
    ++pos_;  // the CR
    if (pos_ < end_ && data_[pos_] == kLF) ++pos_;
  }
  return line;
}

void TextReader::SkipLines(int count) {
  for (int i = 0; i < count && pos_ < end_; ++i) {
    std::size_t cr = data_.find(kCR, pos_);
    if (cr == std::string::npos || cr >= end_) {
      pos_ = end_;
      return;
    }
    pos_ = cr + 1;
    if (pos_ < end_ && data_[pos_] == kLF) ++pos_;
  }
}

double TextReader::ReadNumber() {
  if (pos_ >= end_) return 0;
  while (pos_ < end_ && data_[pos_] == ' ') ++pos_;
  std::string text;
  while (pos_ < end_) {
    const char c = data_[pos_];
    if (c == ' ' || c == ',' || c == kCR) break;
    if (c != '\t' && c != kLF) text.push_back(c);
    ++pos_;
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

std::int32_t TextReader::ReadInt() { return RoundToInt32(ReadNumber()); }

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
