// Small text operations the Chronix applies to result text and history lines.
#include "history/text_pieces.h"

namespace kav::history {

// Splits, replaces, joins and trims text by plain byte search, keeping nothing between calls. The
// views from SplitPieces and TrimBlanks point into the caller's text, which must outlive them,
// while replacing and joining write into strings of their own or the caller's.
std::vector<std::string_view> SplitPieces(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos || separator.empty()) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  AppendReplacingAll(out, text, from, to);
  return out;
}

void AppendReplacingAll(std::string& out, std::string_view text, std::string_view from,
                        std::string_view to) {
  // An empty pattern is found at every position without moving start on, so the loop below would
  // never end; the text is passed through unchanged instead.
  if (from.empty()) {
    out.append(text);
    return;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(from, start);
    if (at == std::string_view::npos) break;
    out.append(text.substr(start, at - start));
    out.append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
}

std::string JoinPieces(const std::vector<std::string>& pieces, std::size_t first, std::size_t last,
                       std::string_view separator) {
  std::string out;
  // Both bounds are inclusive, and last may lie past the end: first 1 and last 9 on three pieces
  // join the second and third.
  for (std::size_t i = first; i <= last && i < pieces.size(); ++i) {
    if (i != first) out.append(separator);
    out.append(pieces[i]);
  }
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace kav::history
