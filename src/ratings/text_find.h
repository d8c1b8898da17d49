// Finding a short text in a result sentence or a card line, as std::string_view::find finds it,
// for the keyword texts of the scoring (" pinned ", " with the ", "  x ", ...) that begin with
// blanks: a plain find stops at every blank of the line, the commonest byte of the result text,
// so these are found by their first other byte and the blanks before it checked after.
#pragma once

#include <cstddef>
#include <string_view>

namespace kav::ratings {

// The index of the first occurrence of needle in text, npos when there is none (an empty needle
// is found at 0): exactly text.find(needle).
inline std::size_t FindText(std::string_view text, std::string_view needle) {
  std::size_t blanks = 0;
  while (blanks < needle.size() && needle[blanks] == ' ') ++blanks;
  if (blanks == 0 || blanks == needle.size()) return text.find(needle);
  // Each occurrence of the rest, from the first that leaves room for the blanks on: the first
  // preceded by the blanks starts the first occurrence of the whole.
  const std::string_view rest = needle.substr(blanks);
  for (std::size_t at = text.find(rest, blanks); at != std::string_view::npos;
       at = text.find(rest, at + 1)) {
    std::size_t b = 1;
    while (b <= blanks && text[at - b] == ' ') ++b;
    if (b > blanks) return at - blanks;
  }
  return std::string_view::npos;
}

inline bool ContainsText(std::string_view text, std::string_view needle) {
  return FindText(text, needle) != std::string_view::npos;
}

}  // namespace kav::ratings
