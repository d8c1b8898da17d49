// The history folder's files: their names and the entries the parse appends to them. The
// writer (the archive parse) and the readers (records, title histories) share these layouts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "history/history_writer.h"
#include "platform/file_system.h"
#include "platform/text_reader.h"

namespace kav::history {

inline constexpr std::string_view kHistoryFolder = "tempwlr";

// Every history file name goes through FileSafeName, titles included, so a name can never
// leave the folder and writing and reading always meet the same file.
std::string WrestlerHistoryFile(std::string_view wrestler);  // tempwlr\<name>.dat
std::string TitleRawLog(std::string_view title);             // tempwlr\<title>_raw.log
std::string TitleExpandedLog(std::string_view title);        // tempwlr\<title>_expanded.log
std::string HolderExpandedLog(std::string_view person);      // tempwlr\<person>_expanded.log
// The same files' names inside the folder, as the parse's writer names them.
std::string WrestlerHistoryName(std::string_view wrestler);
std::string TitleRawName(std::string_view title);
std::string TitleExpandedName(std::string_view title);
std::string HolderExpandedName(std::string_view person);

// The entries as the readers fill them.

// One match as a participant's history file holds it (nine lines, the last one empty).
struct MatchEntry {
  std::string overview;
  std::int32_t card = 0;
  std::string header;
  std::string summary;  // ParticipantSummary
  std::string resultPart;
  std::string afterPart;
  std::string letter;     // this participant's ResultLetter
  std::int32_t kind = 0;  // MatchKind
};

// One title line of a match, or a handover, in a title's raw log (six lines).
struct TitleMatchEntry {
  std::string overview;
  std::int32_t card = 0;
  std::string resultPart;
  std::string afterPart;
  std::string holder;
  std::int32_t flag = 0;  // ChangeFlag
};

// One holder person of a title line in the title's expanded log (eight lines).
struct TitleHolderEntry {
  std::string overview;
  std::int32_t card = 0;
  std::string header;
  std::string resultPart;
  std::string afterPart;
  std::string person;
  std::int32_t flag = 0;
  std::string partners;  // PartnerList, "|B|C|"
};

// The same entry as views into the reader's bytes, valid while the reader lives: a walk over a
// large title log copies no line (the copies were most of opening a busy wrestler).
struct TitleHolderLines {
  std::string_view overview;
  std::int32_t card = 0;
  std::string_view header;
  std::string_view resultPart;
  std::string_view afterPart;
  std::string_view person;
  std::int32_t flag = 0;
  std::string_view partners;
};

// One title line of a person in the person's expanded log (six lines).
struct HolderTitleEntry {
  std::string overview;
  std::int32_t card = 0;
  std::string resultPart;
  std::string afterPart;
  std::string title;
  std::int32_t flag = 0;
};

// The writing side, the one definition of the four layouts: the lines the entries of one match
// share, laid out once with their line ends, and every entry appended from them to its file's
// buffer in one piece.
class MatchLines {
 public:
  void LayOut(std::string_view overview, std::int32_t card, std::string_view header,
              std::string_view summary, std::string_view resultPart, std::string_view afterPart);
  // The same with the result part and the after part joined from the segment's lines: those
  // before the note boundary and those from it on, with "||" between lines.
  void LayOut(std::string_view overview, std::int32_t card, std::string_view header,
              std::string_view summary, std::span<const std::string> lines, std::size_t boundary);

  void AppendMatchEntry(HistoryWriter& w, HistoryWriter::File& f, std::string_view letter,
                        std::int32_t kind) const;
  // The same entry's size, and the entry copied to `out`, which has room for it; returns the
  // end of the copy (for blocks laid out before they are handed to the writer).
  std::size_t MatchEntrySize(std::string_view letter, std::int32_t kind) const;
  char* CopyMatchEntry(char* out, std::string_view letter, std::int32_t kind) const;
  void AppendTitleMatchEntry(HistoryWriter& w, HistoryWriter::File& f, std::string_view holder,
                             std::int32_t flag) const;
  void AppendTitleHolderEntry(HistoryWriter& w, HistoryWriter::File& f, std::string_view person,
                              std::int32_t flag, std::string_view partners) const;
  void AppendHolderTitleEntry(HistoryWriter& w, HistoryWriter::File& f, std::string_view title,
                              std::int32_t flag) const;

 private:
  // overview, card number, header, summary, result part, after part, each with its CR LF
  std::string text_;
  std::size_t headerAt_ = 0, summaryAt_ = 0, partsAt_ = 0;
  std::string_view OverviewAndCard() const { return std::string_view(text_).substr(0, headerAt_); }
  std::string_view Header() const {
    return std::string_view(text_).substr(headerAt_, summaryAt_ - headerAt_);
  }
  std::string_view Parts() const { return std::string_view(text_).substr(partsAt_); }
  void LayOutHead(std::string_view overview, std::int32_t card, std::string_view header,
                  std::string_view summary);
};

// Read the next entry; false at the end of the file (nothing left to read).
bool ReadEntry(platform::TextReader& in, MatchEntry& e);
bool ReadEntry(platform::TextReader& in, TitleMatchEntry& e);
bool ReadEntry(platform::TextReader& in, TitleHolderEntry& e);
bool ReadEntry(platform::TextReader& in, TitleHolderLines& e);
bool ReadEntry(platform::TextReader& in, HolderTitleEntry& e);

// The numeric value of a number line, blanks around it ignored.
std::int32_t NumberFromLine(std::string_view line);

}  // namespace kav::history
