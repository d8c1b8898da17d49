// Sequential reading of the game's text files with the game's own conventions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kav::platform {

// Rounds to the nearest integer (halves away from zero), held within the 32-bit range.
std::int32_t RoundToInt32(double value);

// A text file held in memory and read front to back (or from a remembered byte position).
//
// A line takes every byte up to a carriage return and consumes that CR and one LF right after
// it; a lone LF stays part of the line. Byte 26 ends the file. Reads past the end, or from a
// file that failed to open, give the empty line or the number 0.
class TextReader {
 public:
  TextReader() = default;                     // a reader of a file that failed to open
  explicit TextReader(std::string contents);  // a reader over these bytes
  // A reader over a file's bytes: a file with no CR at all and at least one LF (copied through a
  // tool that converts line ends) has its LFs read as the line ends.
  static TextReader ForFile(std::string bytes);

  bool IsOpen() const { return open_; }
  bool AtEnd() const { return pos_ >= end_; }  // the end of file (or byte 26) is reached
  std::uint64_t Position() const { return pos_; }
  // A position past the end reads as the end.
  void Seek(std::uint64_t position) {
    pos_ = position > end_ ? end_ : static_cast<std::size_t>(position);
  }

  // The bytes read: the file up to its end or its first byte 26, valid while the reader lives.
  std::string_view Bytes() const { return std::string_view(data_.data(), end_); }
  // Gives the bytes up, so that their buffer can take the next file of a walk over many; the
  // reader then reads as a file that failed to open.
  std::string TakeBytes() {
    std::string bytes = std::move(data_);
    *this = TextReader();
    return bytes;
  }

  std::string ReadLine();
  // The same line as a view into the reader's bytes, valid while the reader lives (and is not
  // assigned to): lets a walk over a large file keep its line buffers without a copy per line.
  std::string_view ReadLineView();
  void SkipLines(int count);
  // The number read: blanks skipped, bytes collected up to a blank, comma or CR (tabs and LFs
  // skipped, not collected), converted as a decimal number (0 when empty or not a number), then
  // blanks, tabs and LFs skipped and one comma, or one CR with the LF after it, consumed.
  double ReadNumber();
  // Passes over `count` numbers exactly as `count` ReadNumber calls would, without converting
  // them: a line of plain fields (no blank, tab or LF) with a comma between each two is passed
  // at once, other plain fields one by one, anything else is read number by number.
  void SkipNumbers(int count);
  // The number read into an integer field: rounded to the nearest integer (halves away from
  // zero) and held within the 32-bit range.
  std::int32_t ReadInt() {
    // A plain integer ended by a comma or a line end, the most common number of the game's
    // files: read here directly, in the caller's loop; anything else goes the general way. The
    // byte at the end (byte 26, or the zero after the text) is no blank, sign, digit, comma or
    // CR, so the scans stop there without a bounds check.
    const char* const base = data_.data();
    const char* p = base + pos_;
    while (*p == ' ') ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* const first = p;
    std::int32_t value = 0;  // at most nine digits
    for (unsigned digit; p - first < 9 &&
                         (digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0') < 10;
         ++p)
      value = value * 10 + static_cast<std::int32_t>(digit);
    if (p == first || (p != base + end_ && *p != ',' && *p != '\r'))
      return RoundToInt32(ReadNumber());
    if (*p == ',') {
      ++p;
    } else if (*p == '\r' && *++p == '\n' && p < base + end_) {
      ++p;
    }
    pos_ = static_cast<std::size_t>(p - base);
    return negative ? -value : value;
  }

 private:
  void PassFields(int count);

  std::string data_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool open_ = false;
};

// Whether data[at, end) holds no more than nine digits and nothing else, and their value: a line
// of them up to its CR at `end` reads so, as TextReader::ReadInt would read it, without the
// reader (a walk that has the line ends already).
inline bool ReadPlainDigits(const char* data, std::size_t at, std::size_t end,
                            std::int32_t& value) {
  if (end < at || end - at > 9) return false;
  std::int32_t v = 0;
  for (std::size_t p = at; p < end; ++p) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(data[p])) - '0';
    if (digit >= 10) return false;
    v = v * 10 + static_cast<std::int32_t>(digit);
  }
  value = v;
  return true;
}

// The decimal conversion of the number read: the whole text must be a decimal number (an
// optional sign, digits with an optional fraction, an optional exponent); anything else is 0.
double ParseDecimal(std::string_view text);

}  // namespace kav::platform
