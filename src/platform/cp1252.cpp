// The game's Windows-1252 text and UTF-8, converted at the user interface's edge.
#include "platform/cp1252.h"

#include <cstdint>

namespace kav::platform {

namespace {
// Code points of bytes 0x80..0x9F; 0 where Windows-1252 has no character.
constexpr std::uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one to three bytes, enough for code points up to 0xFFFF; the callers pass only table
// entries and single byte values, which stay within that. For example, 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Below 0x80 and from 0xA0 to 0xFF the byte equals the code point; other values are searched for
// in kHigh, where the zeros mark gaps and must not match.
char FromCodePoint(std::uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
  // The five undefined bytes travel as the C1 code points of the same value.
  if (cp >= 0x80 && cp <= 0x9F && kHigh[cp - 0x80] == 0) return static_cast<char>(cp);
  return '?';
}
}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0xA0) {
      const std::uint16_t cp = kHigh[c - 0x80];
      // A byte without a character, such as 0x81, goes out as the code point of its own value (C2
      // 81), which Utf8ToCp1252 turns back into the same byte.
      AppendUtf8(out, cp != 0 ? cp : c);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  // Each step puts out one byte for one or more taken in, so this reservation suffices.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    bool ok = true;
    std::size_t j = i + 1;
    for (int k = 0; ok && k < extra; ++k, ++j) {
      // The bound is tested before the byte is read, so text that ends inside a character fails
      // here.
      if (j >= utf8.size() || (static_cast<unsigned char>(utf8[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
    }
    if (!ok) {
      out.push_back('?');
      // j stands at the byte that broke the sequence, which is then read as a new start: E2 82 41
      // gives "?A".
      i = j > i + 1 ? j : i + 1;
      continue;
    }
    out.push_back(FromCodePoint(cp));
    i = j;
  }
  return out;
}

}  // namespace kav::platform
