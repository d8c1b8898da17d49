// Finding a short text in result text, as std::string_view::find finds it, for the patterns of
// the result text that begin with blanks (" pinned ", " when ", "  x ", ...): a plain find stops
// at every blank, the commonest byte of the text, so these are found by their first other byte
// and the blanks before it checked after.
#pragma once

#include <cstddef>
#include <string_view>

namespace kav::platform {

// The index of the first occurrence of pattern in text at or after `from`, npos when there is
// none: exactly text.find(pattern, from).
inline std::size_t FindText(std::string_view text, std::string_view pattern, std::size_t from = 0) {
  std::size_t blanks = 0;
  while (blanks < pattern.size() && pattern[blanks] == ' ') ++blanks;
  if (blanks == 0 || blanks == pattern.size() || from > text.size())
    return text.find(pattern, from);
  // Each occurrence of the rest that leaves room for the blanks after `from`: the first preceded
  // by the blanks starts the first occurrence of the whole.
  const std::string_view rest = pattern.substr(blanks);
  for (std::size_t at = text.find(rest, from + blanks); at != std::string_view::npos;
       at = text.find(rest, at + 1)) {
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
