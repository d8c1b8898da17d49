// The game's archive of played show cards: card.inf holds the number of cards N, and the cards
// themselves sit 30 to a file in "cardra.001", "cardra.002", ... Every reader of the archive
// (the contender scoring, the Chronix parser, the title log viewer) goes through this reader.
//
// Layout of one card: a line with T, the number of lines of the card after it; then segments
// while T > 0, each a line with n, a header line and n text lines; T drops by n + 2 per segment.
//
// Typical walk:
//
//   CardArchiveReader archive(fs);            // reads N from card.inf
//   while (archive.NextCard()) {              // card archive.CardNumber(), 1..N
//     while (const CardSegment* s = archive.NextSegment()) { ... s->Line(1) ... }
//   }
//
// or archive.Walk([&](const CardSegment& s) { ... }) when the card boundaries do not matter.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/read_ahead.h"
#include "platform/text_reader.h"

namespace kav::database {

inline constexpr int kCardsPerFile = 30;
inline constexpr int kMaxKeptLines = 2000;  // lines of a segment beyond this are read and dropped

// The digits of a card file number: two leading zeros below 10, one from 10 to 99, none from 100
// on ("001", "010", "100", "1000").
std::string CardFileNumberText(int fileNumber);
// "cardra." + the number text of the file that holds card c: file ((c - 1) div 30) + 1.
std::string CardFileName(int cardNumber);

// The archive's files (card.inf, card.ovv and the card files card.inf announces) handed to the
// system's read-ahead: the first ranking or parse on a cold cache then finds them read.
platform::ReadAhead ReadArchiveAhead(platform::FileSystem& fs);

// One segment as the reader hands it out. A segment is found again by its file name and the
// byte position of its n line (ReadSegmentAt).
//
// The kept lines are views into the bytes of the card file, which the reader holds while the
// segment is handed out (a segment from ReadSegmentAt keeps its file's bytes itself): a walk
// over the whole archive copies no line. Line() and Lines() give the same lines as strings,
// made on first use, for the callers that want them so.
struct CardSegment {
  int cardNumber = 0;  // 1..N; 0 for a segment read by ReadSegmentAt
  std::string fileName;
  std::uint64_t position = 0;
  std::string header;
  int lineCount = 0;  // n as read
  int keptCount = 0;  // min(n, 2000); 0 when n is 0 or less
  bool bye = false;   // a kept line contains "[BYE]"
  // The index of the last line before the title notes, 0..keptCount: the line before the first
  // note line among lines 2 and later; without one, the line before the last empty line; else 0.
  int noteBoundary = 0;

  // Kept line i, 1-based; any other index (0 included) reads as the empty line.
  std::string_view LineView(int i) const {
    return i >= 1 && i <= keptCount ? views_[i] : std::string_view();
  }
  // The kept lines 1..keptCount (element 0 of the span is line 1).
  std::span<const std::string_view> LineViews() const {
    return keptCount == 0 ? std::span<const std::string_view>()
                          : std::span<const std::string_view>(views_).subspan(1, keptCount);
  }
  // The kept lines 1..keptCount as one stretch of the file's bytes, line ends included.
  // Lines past the end of the file have no bytes, and only such lines follow them.
  std::string_view KeptBytes() const {
    int last = keptCount;
    while (last >= 1 && views_[last].data() == nullptr) --last;
    if (last < 1) return {};
    const char* end = views_[last].data() + views_[last].size();
    return std::string_view(views_[1].data(), static_cast<std::size_t>(end - views_[1].data()));
  }

  // The same lines as strings.
  const std::string& Line(int i) const {
    static const std::string kEmpty;
    return i >= 1 && i <= keptCount ? Strings()[i] : kEmpty;
  }
  std::span<const std::string> Lines() const {
    return keptCount == 0 ? std::span<const std::string>()
                          : std::span<const std::string>(Strings()).subspan(1, keptCount);
  }

  // Takes the kept lines (lineCount read), each from nextLine(), with the bye flag and the
  // note boundary: for ReadSegment and for the walks that cut the lines from the bytes.
  template <typename NextLine>
  void KeepLines(NextLine&& nextLine);

 private:
  friend std::optional<CardSegment> ReadSegmentAt(platform::FileSystem& fs,
                                                  std::string_view fileName,
                                                  std::uint64_t position);

  // Slot 0 unused in both; slots past keptCount are kept from earlier segments so that their
  // buffers are reused during a walk.
  std::vector<std::string_view> views_;
  // The string copies of lines 1..keptCount once asked for (stringsMade_).
  mutable std::vector<std::string> strings_;
  mutable bool stringsMade_ = false;
  // The bytes the views point into, for a segment that outlives its reader (ReadSegmentAt).
  std::shared_ptr<const platform::TextReader> bytes_;

  const std::vector<std::string>& Strings() const;
};

// Reads one segment from the reader's position: n, the header and n lines (the first 2000 kept),
// with the bye flag and the note boundary. Used by the walk and by ReadSegmentAt.
void ReadSegment(platform::TextReader& file, CardSegment& segment);

// A title note line: begins with "(", its first ")" after the first character is its last
// character, and it contains " won " or " retained ".
bool IsNoteLine(std::string_view line);

template <typename NextLine>
void CardSegment::KeepLines(NextLine&& nextLine) {
  keptCount = std::clamp(lineCount, 0, kMaxKeptLines);
  bye = false;
  stringsMade_ = false;
  if (views_.size() < static_cast<std::size_t>(keptCount) + 1) views_.resize(keptCount + 1);

  int lastEmpty = 0;
  int firstNote = 0;
  for (int i = 1; i <= keptCount; ++i) {
    const std::string_view line = nextLine();
    views_[i] = line;
    if (line.empty()) {
      lastEmpty = i;
    } else if (i >= 2 && firstNote == 0 && line.front() == '(' && IsNoteLine(line)) {
      firstNote = i;
    }
  }
  // The kept lines lie one after the other in the file's bytes, separated by line ends: one
  // search over that stretch finds a "[BYE]" in any of them (the text holds no line end).
  bye = KeptBytes().find("[BYE]") != std::string_view::npos;

  if (firstNote > 0) {
    noteBoundary = firstNote - 1;
  } else if (lastEmpty > 0) {
    noteBoundary = lastEmpty - 1;
  } else {
    noteBoundary = 0;
  }
}

// One walk of the archive, front to back, one card file open at a time.
class CardArchiveReader {
 public:
  // Reads N from "card.inf"; a missing file, or one without a number, gives an empty archive.
  explicit CardArchiveReader(platform::FileSystem& fs);
  // The same, with the names of the working folder's files as a listing of them gave them
  // (FileSystem::List; more than the card files may be among them): for a caller that lists the
  // folder for other files as well, so that the folder is read once.
  CardArchiveReader(platform::FileSystem& fs, std::span<const std::string> folderFiles);

  int CardCount() const { return cardCount_; }
  // The last card the walk visits: N, or the last card that the last card file present holds.
  int LastCard() const { return walkEnd_; }
  int CardNumber() const { return card_; }  // the current card, 0 before the first

  // Moves to the next card (the rest of the current card is read and dropped): opens the next
  // card file when the card is the first of its file, and reads T. False after card N, and
  // after the last card that the last card file present can hold (the cards after it could
  // only be empty).
  bool NextCard();
  // The next segment of the current card, or null when the card is complete (T reached 0 or
  // less, or its file has ended). The segment is valid until the next call on the reader.
  const CardSegment* NextSegment();
  // The name of the card file that holds the current card.
  const std::string& FileName() const { return fileName_; }
  // The bytes of the card file that holds the current card, up to its end or its first byte 26
  // (empty when the file is missing); valid until the walk opens the next card file.
  std::string_view FileBytes() const { return file_.Bytes(); }
  // The whole walk: onCard(c) at the start of every card that NextCard visits (also of a card
  // without segments), then onSegment for each of its segments.
  void Walk(const std::function<void(const CardSegment&)>& onSegment,
            const std::function<void(int card)>& onCard = {});

 protected:
  // For a walk of its own over the same cards (the ranking's outline walk): the reader's
  // position, the current card's T and file, and the segment it hands out.
  platform::FileSystem& fs_;
  int cardCount_ = 0;
  int walkEnd_ = 0;  // the last card the walk visits: N, or the last card of the last file present
  int card_ = 0;
  platform::TextReader file_;
  std::string fileName_;
  std::int64_t remaining_ = 0;  // T of the current card
  CardSegment segment_;
  // Counts the card files opened, so that a walk over their bytes knows when they change.
  int fileSerial_ = 0;
};

// The cards firstCard..lastCard of one card file (all of them in the file that holds the first),
// from the file's bytes, exactly as the archive walk hands them out: onCard(c) at the start of
// every card, then onSegment for each of its segments, all through `segment`. For walks that
// take the card files apart (the Chronix's parse reads them on several threads).
void WalkCardFile(platform::TextReader& file, std::string_view fileName, int firstCard,
                  int lastCard, CardSegment& segment, const std::function<void(int card)>& onCard,
                  const std::function<void(const CardSegment&)>& onSegment);

// The segment stored at (file name, position), read exactly as the walk reads it; nothing when
// the file cannot be opened.
std::optional<CardSegment> ReadSegmentAt(platform::FileSystem& fs, std::string_view fileName,
                                         std::uint64_t position);

// The result sentence of a match and the index of the first line after it.
struct ResultSentenceText {
  std::string text;
  int next = 1;
};

// Starts at line 1 and joins the following lines (directly after a line of exactly 80
// characters, else with one blank) until the text ends with ":" or "."; a line that begins with
// ":" ends the sentence where it stands; when no line completes it the sentence is empty and next
// is 1. Runs of blanks become one blank.
ResultSentenceText ResultSentence(std::span<const std::string> lines);
ResultSentenceText ResultSentence(std::span<const std::string_view> lines);
// The same into out, reusing its buffer (for walks that take every segment's sentence).
void ResultSentence(std::span<const std::string> lines, ResultSentenceText& out);
void ResultSentence(std::span<const std::string_view> lines, ResultSentenceText& out);
// The same for a segment in outline: its kept lines as the bytes of the card file hold them (line
// ends included, from the first byte of line 1 to the byte after the last line end) and how many
// there are; only the lines the sentence needs are cut out.
void ResultSentence(std::string_view keptBytes, int keptCount, ResultSentenceText& out);
inline ResultSentenceText ResultSentence(const CardSegment& segment) {
  return ResultSentence(segment.LineViews());
}

}  // namespace kav::database
