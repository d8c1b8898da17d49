// Small text operations the Chronix applies to result text and history lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kav::history {

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The first occurrence of a pattern at or after `from`. Patterns of result text mostly begin
// with a blank, the most common byte of the text: those are found by the rest of the pattern
// and then checked for the blank in front.
std::size_t FindText(std::string_view text, std::string_view pattern, std::size_t from = 0);
inline bool HasText(std::string_view text, std::string_view pattern) {
  return FindText(text, pattern) != std::string_view::npos;
}

// The pieces of a text between separators; an empty text is one empty piece.
std::vector<std::string_view> SplitPieces(std::string_view text, std::string_view separator);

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
