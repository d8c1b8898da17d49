// A wrestler's matches as the wrestler's history file holds them.
#include "commands/wrestler_matches.h"

namespace kav::commands {

namespace {

// A text with n separators gives n + 1 pieces, empty ones included, so even an empty text yields
// one piece and fields[0] below exists. The pieces are views into text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const auto at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

// The opponents of a summary "[\name:letter:n\]|...": everyone on another side, the wrestler
// and unknown participants left out.
std::vector<std::string> OpponentsIn(std::string_view summary, std::string_view wrestler,
                                     std::string_view letter) {
  std::vector<std::string> out;
  for (std::string_view piece : Split(summary, '|')) {
    const auto fields = Split(piece, ':');
    // Drops the two opening characters: "[\Ann:w:3\]" gives "Ann". A field of two characters or
    // fewer becomes an empty name, which is skipped below.
    const std::string_view name = fields[0].size() > 2 ? fields[0].substr(2) : std::string_view();
    const std::string_view theirs = fields.size() > 1 ? fields[1] : std::string_view();
    if (name == wrestler || theirs == letter || name.empty()) continue;
    // Copies the name, so the list does not depend on the summary once the entry is moved.
    out.emplace_back(name);
  }
  return out;
}

}  // namespace

std::vector<WrestlerMatch> MatchesOf(platform::FileSystem& fs, std::string_view wrestler) {
  std::vector<WrestlerMatch> matches;
  platform::TextReader in = fs.OpenText(history::WrestlerHistoryFile(wrestler));
  while (true) {
    WrestlerMatch m;
    // Taken before ReadEntry moves the reader on, so it marks the entry's start.
    m.position = in.Position();
    if (!history::ReadEntry(in, m.entry)) break;
    m.opponents = OpponentsIn(m.entry.summary, wrestler, m.entry.letter);
    matches.push_back(std::move(m));
  }
  return matches;
}

// "a||b" becomes "a", a line feed and "b"; a trailing "||" leaves a trailing line feed, and a
// single "|" stays as it is.
std::string PartLines(std::string_view part) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const auto at = part.find("||", start);
    out.append(part.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return out;
    out += '\n';
    start = at + 2;
  }
}

// Both "d" and "e" count as draws; any other letter gives an empty word.
std::string_view ResultWord(std::string_view letter) {
  if (letter == "w") return "win";
  if (letter == "l") return "loss";
  if (letter == "d" || letter == "e") return "draw";
  return "";
}

}  // namespace kav::commands
