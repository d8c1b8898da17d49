// The title notes of a segment joined as the game meant them.
#include "database/title_notes.h"

#include <algorithm>

namespace kav::database {

namespace {

constexpr std::size_t kWrapWidth = 80;

bool OpensWrappedNote(std::string_view line) {
  return line.starts_with('(') && !line.ends_with(')');
}

template <typename Line>
bool JoinNotes(std::span<const Line> lines, std::span<const Line> asWritten, int from,
               std::vector<std::string>& out) {
  const int count = static_cast<int>(lines.size());
  int lastEmpty = 0;
  for (int i = count; i >= 1; --i) {
    if (std::string_view(lines[i - 1]).empty()) {
      lastEmpty = i;
      break;
    }
  }
  if (lastEmpty == 0) return false;
  from = std::max(from, 1);
  // A note that reaches `from` begins after the last empty line, and may begin before `from`.
  const int notesFrom = lastEmpty + 1;
  bool joins = false;
  for (int i = notesFrom; i <= count && !joins; ++i) joins = OpensWrappedNote(lines[i - 1]);
  if (!joins) return false;

  std::size_t made = 0;
  auto next = [&]() -> std::string& {
    if (made == out.size()) out.emplace_back();
    return out[made];
  };
  for (int i = from; i < std::min(notesFrom, count + 1); ++i) {
    next().assign(lines[i - 1]);
    ++made;
  }
  for (int i = notesFrom; i <= count;) {
    std::string& text = next();
    text.assign(lines[i - 1]);
    int last = i;
    const bool wrapped = OpensWrappedNote(text);
    if (wrapped) {
      while (last < count && !text.ends_with(')')) {
        if (std::string_view(asWritten[last - 1]).size() != kWrapWidth) text.push_back(' ');
        ++last;
        text.append(lines[last - 1]);
      }
    }
    // The note boundary lies before the first whole note, so the notes wrapped before that one
    // end before `from`: they are notes all the same.
    if (last >= from || wrapped) ++made;
    i = last + 1;
  }
  out.resize(made);
  return true;
}

}  // namespace

bool JoinTitleNotes(std::span<const std::string_view> lines, int from,
                    std::vector<std::string>& out) {
  return JoinNotes(lines, lines, from, out);
}

bool JoinTitleNotes(std::span<const std::string> lines, std::span<const std::string> asWritten,
                    int from, std::vector<std::string>& out) {
  return JoinNotes(lines, asWritten.size() == lines.size() ? asWritten : lines, from, out);
}

}  // namespace kav::database
