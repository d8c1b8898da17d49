/*
 * Writes one history entry to a file of the history folder, with one overload for each entry type.
 * Each overload opens its own HistoryWriter over the given file system, lays the entry's texts out
 * in a MatchLines and then has that same object append them. The layout has to come before the
 * append, which is handed just the writer, the file and the fields peculiar to that entry type.
 */
#include "support/history_entries.h"

#include "history/history_writer.h"

namespace kav::testing {

using history::HistoryWriter;
using history::kHistoryFolder;
using history::MatchLines;

// Each entry's writer is flushed when it goes, so the file holds the entry right after the call.

void AppendEntry(platform::FileSystem& fs, std::string_view fileName,
                 const history::MatchEntry& e) {
  HistoryWriter writer(fs, kHistoryFolder);
  // A fresh object for each call, so no text of an earlier entry can carry over into this one.
  MatchLines lines;
  lines.LayOut(e.overview, e.card, e.header, e.summary, e.resultPart, e.afterPart);
  lines.AppendMatchEntry(writer, writer.FileNamed(fileName), e.letter, e.kind);
}

void AppendEntry(platform::FileSystem& fs, std::string_view fileName,
                 const history::TitleMatchEntry& e) {
  HistoryWriter writer(fs, kHistoryFolder);
  MatchLines lines;
  lines.LayOut(e.overview, e.card, "", "", e.resultPart, e.afterPart);
  lines.AppendTitleMatchEntry(writer, writer.FileNamed(fileName), e.holder, e.flag);
}

void AppendEntry(platform::FileSystem& fs, std::string_view fileName,
                 const history::TitleHolderEntry& e) {
  HistoryWriter writer(fs, kHistoryFolder);
  MatchLines lines;
  lines.LayOut(e.overview, e.card, e.header, "", e.resultPart, e.afterPart);
  lines.AppendTitleHolderEntry(writer, writer.FileNamed(fileName), e.person, e.flag, e.partners);
}

void AppendEntry(platform::FileSystem& fs, std::string_view fileName,
                 const history::HolderTitleEntry& e) {
  HistoryWriter writer(fs, kHistoryFolder);
  MatchLines lines;
  lines.LayOut(e.overview, e.card, "", "", e.resultPart, e.afterPart);
  lines.AppendHolderTitleEntry(writer, writer.FileNamed(fileName), e.title, e.flag);
}

}  // namespace kav::testing
