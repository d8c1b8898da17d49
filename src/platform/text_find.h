// Finding a short text in result text, as std::string_view::find finds it, for the patterns of
// the result text that begin with blanks (" pinned ", " when ", "  x ", ...): a plain find stops
// at every blank, the commonest byte of the text, so these are found by their first other byte
// and the blanks before it checked after. The texts are short (a header, a sentence, a segment's
// lines), so after each first byte found the rest is compared inline, not by a call.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/byte_words.h"

namespace kav::platform {

namespace text_find_detail {

// text.find(pattern, from): each place of the pattern's first byte found by the C library's
// byte search, the rest compared inline.
inline std::size_t FindPlain(std::string_view text, std::string_view pattern, std::size_t from) {
  const std::size_t m = pattern.size();
  if (m < 2 || from > text.size() || m > text.size() - from) return text.find(pattern, from);
  const char* const t = text.data();
  const char* const last = t + (text.size() - m);  // the last place the pattern may start
  for (const char* p = t + from;; ++p) {
    p = static_cast<const char*>(
        std::memchr(p, pattern[0], static_cast<std::size_t>(last - p) + 1));
    if (p == nullptr) return std::string_view::npos;
    if (bytes::SameBytes(p + 1, pattern.data() + 1, m - 1)) return static_cast<std::size_t>(p - t);
    if (p == last) return std::string_view::npos;
  }
}

// The first occurrence of a long pattern (a holder of a damaged line can be a megabyte) by its
// prefix table (Knuth-Morris-Pratt): linear in the text, where a plain search could compare the
// pattern again at every position.
inline std::size_t FindLinear(std::string_view text, std::string_view pattern, std::size_t from) {
  std::vector<std::size_t> border(pattern.size(), 0);
  for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = border[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    border[i] = k;
  }
  for (std::size_t i = from, k = 0; i < text.size(); ++i) {
    while (k > 0 && text[i] != pattern[k]) k = border[k - 1];
    if (text[i] == pattern[k]) ++k;
    if (k == pattern.size()) return i + 1 - k;
  }
  return std::string_view::npos;
}

inline constexpr std::size_t kLongPattern = 64;

}  // namespace text_find_detail

// The index of the first occurrence of pattern in text at or after `from`, npos when there is
// none: exactly text.find(pattern, from).
inline std::size_t FindText(std::string_view text, std::string_view pattern, std::size_t from = 0) {
  if (pattern.size() > text_find_detail::kLongPattern)
    return from > text.size() ? std::string_view::npos
                              : text_find_detail::FindLinear(text, pattern, from);
  std::size_t blanks = 0;
  while (blanks < pattern.size() && pattern[blanks] == ' ') ++blanks;
  if (blanks == 0 || blanks == pattern.size() || from > text.size())
    return text_find_detail::FindPlain(text, pattern, from);
  // Each occurrence of the rest that leaves room for the blanks after `from`: the first preceded
  // by the blanks starts the first occurrence of the whole.
  const std::string_view rest = pattern.substr(blanks);
  for (std::size_t at = text_find_detail::FindPlain(text, rest, from + blanks);
       at != std::string_view::npos; at = text_find_detail::FindPlain(text, rest, at + 1)) {
    std::size_t b = 1;
    while (b <= blanks && text[at - b] == ' ') ++b;
    if (b > blanks) return at - blanks;
  }
  return std::string_view::npos;
}

inline bool HasText(std::string_view text, std::string_view pattern) {
  return FindText(text, pattern) != std::string_view::npos;
}

}  // namespace kav::platform
