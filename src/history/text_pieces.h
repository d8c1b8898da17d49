// Small text operations the Chronix applies to result text and history lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_search.h"

namespace kav::history {

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The first occurrence of a pattern at or after `from`, found fast for the patterns of result
// text that begin with blanks.
using platform::FindText;
using platform::HasText;

// The pieces of a text between separators; an empty text is one empty piece.
std::vector<std::string_view> SplitPieces(std::string_view text, std::string_view separator);
// The same pieces handed to f one by one, with no list made (SplitPieces is its plain form).
template <typename F>
void ForEachPiece(std::string_view text, std::string_view separator, F&& f) {
  std::size_t start = 0;
  while (true) {
    const std::size_t at = separator.empty() ? std::string_view::npos : text.find(separator, start);
    if (at == std::string_view::npos) return f(text.substr(start));
    f(text.substr(start, at - start));
    start = at + separator.size();
  }
}

// Every occurrence, left to right, replaced; the replacement is not searched again.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// The same, appended to `out`.
void AppendReplacingAll(std::string& out, std::string_view text, std::string_view from,
                        std::string_view to);

// Pieces joined with a separator between them.
std::string JoinPieces(const std::vector<std::string>& pieces, std::size_t first, std::size_t last,
                       std::string_view separator);

std::string_view TrimBlanks(std::string_view text);

}  // namespace kav::history
