// A segment's title notes as the game meant them: the notes it wrapped onto further lines joined.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kav::database {

// The title notes stand after a segment's last empty line. There, going through the lines in
// order, a line that begins with "(" and does not end with ")" takes the lines after it as the
// game wrapped them (directly after a line of exactly 80 characters, else after one blank) until
// the joined text ends with ")" or the lines run out; every other line stands as it is, and a
// segment without an empty line has no notes to join.
//
// lines: a segment's kept lines, element 0 being line 1. Fills `out` with the lines from line
// `from` on (from 1 when below 1) as they read joined, a joined note that begins before `from`
// and reaches it taken whole, and before them, in their order, the notes wrapped after the last
// empty line that end before `from` (the note boundary falls on the last line of a wrapped note
// that a whole note follows); returns true. Or returns false, leaving `out` alone, when no note
// after the last empty line is joined: the lines then read as they are. `out` keeps its
// strings' buffers from call to call.
bool JoinTitleNotes(std::span<const std::string_view> lines, int from,
                    std::vector<std::string>& out);
// The same for lines whose card names have been replaced since the game wrote them: the lines
// of exactly 80 characters are those of `asWritten`, the lines as read (as many as `lines`).
bool JoinTitleNotes(std::span<const std::string> lines, std::span<const std::string> asWritten,
                    int from, std::vector<std::string>& out);

}  // namespace kav::database
