// The Chronix's parse of the whole card archive into the history folder: one file per wrestler
// and three per title or title holder, plus the diagnostic logs.
#pragma once

#include <functional>
#include <string_view>

#include "history/chronix_context.h"

namespace kav::history {

// How the parse shows its progress; the window layer connects it to the progress window.
// Any member may be left empty.
struct ParseProgress {
  std::function<void(std::string_view caption, int steps)> open;
  std::function<void(int step)> set;
  std::function<void()> close;
};

inline constexpr std::string_view kParseCaption = "Parsing Cards... Please Wait...";

// How many threads the parse uses beside the calling one: readers of the card files (held to
// the processors the system has, less two) and writers of the history files. With no readers
// every segment is read and settled before the next, all on the calling thread: the plain walk,
// which the tests hold the threaded one to (the threads are there because the parse is most of
// the Chronix's start).
struct ParseThreads {
  unsigned readers = 6;
  unsigned writers = 3;
};

// Empties the history folder and rebuilds it from the archive. Shows no message; what it
// cannot use goes to debug.log, parselog.txt, parselog_leftover.txt, titles.log and
// titles2.log. The run's LastHolderList carries over from earlier parses. False when a history
// file could not be written whole (a full disk, say): the views then show what was written.
bool ParseCardArchive(ChronixContext& ctx, const ParseProgress& progress = {},
                      ParseThreads threads = {});

inline constexpr std::string_view kHistoryIncompleteText =
    "The history could not be written completely: the disk may be full, or the tempwlr folder "
    "cannot be written. The records shown hold only what was written.";

}  // namespace kav::history
