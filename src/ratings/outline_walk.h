// The ranking's walk of the card archive in outline: each segment's n and header read, its
// lines passed over unread, and only the segments that may matter read in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "database/card_archive.h"
#include "platform/file_system.h"
#include "ratings/line_ends.h"

namespace kav::ratings {

// A segment as the walk first meets it: its n and header read, its lines passed over unread.
// A walk that is after few segments looks at the outline, in the bytes of the card file, and
// reads in full only those it wants (OutlineWalk::ReadOutlined).
struct SegmentOutline {
  std::uint64_t position = 0;  // of the n line
  int lineCount = 0;           // n as read
  int keptCount = 0;           // min(n, 2000); 0 when n is 0 or less
  std::string_view header;
  // The kept lines in the card file's bytes (OutlineWalk::FileBytes), line ends included:
  // from the first byte of line 1 up to the first byte after the line end of the last one.
  std::size_t keptBegin = 0;
  std::size_t keptEnd = 0;
  // A kept line before the last one is exactly 80 characters long: the result sentence may join
  // the next line to it directly, without a blank.
  bool directJoin = false;
};

// The archive reader's walk with the outline steps beside its own.
class OutlineWalk : public database::CardArchiveReader {
 public:
  using CardArchiveReader::CardArchiveReader;

  // The same segment in outline, its lines passed over; null when NextSegment would give null.
  // Valid until the next call on the reader.
  const SegmentOutline* NextOutline();
  // Whether a sentence could name something across a direct join: a kept line of exactly 80
  // characters and the kept line after it (mayMatter). `pairs`, where given, are 65,536 bits by
  // the last character of the line and the first of the next (bit 256 a + b for the characters
  // a, b): the walk asks mayMatter only about the joins whose two characters are one of those
  // pairs, or where the line or the next is 80 characters of one word, without a blank (most
  // joins are none of these, and are told so without a call); without them, about every join.
  struct JoinTest {
    std::function<bool(std::string_view line, std::string_view next)> mayMatter;
    const std::uint64_t* pairs = nullptr;

    // Whether the walk asks mayMatter about the join of line (80 characters) to next.
    bool Asks(std::string_view line, std::string_view next) const;
    bool PairIn(char a, char b) const { return JoinPairIn(pairs, a, b); }
  };
  // The bit of the characters a, b in such a set of pairs, and whether it is set.
  static unsigned JoinPairBit(char a, char b) {
    return static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b);
  }
  static bool JoinPairIn(const std::uint64_t* pairs, char a, char b) {
    const unsigned pair = JoinPairBit(a, b);
    return ((pairs[pair / 64] >> (pair % 64)) & 1) != 0;
  }
  // The next segment in outline as NextOutline gives it, going on into the next cards of the
  // same card file, but passing over every segment whose kept lines end at or before `until` (a
  // byte position in FileBytes) and that joins no line directly, or only where joinMayMatter
  // finds no join that matters (of those it asks about): for a walk that only wants the
  // segments holding something it found in the file's bytes, most segments are then never
  // handed out. Null when the cards of the current file are done (or the walk's last
  // card): NextCard then opens the next file. Valid until the next call on the reader.
  const SegmentOutline* NextOutlineReaching(std::size_t until,
                                            const JoinTest* joinMayMatter = nullptr);
  // The segment of the last outline, read in full from the bytes in memory: the segment that
  // NextSegment would have handed out in its place. Valid until the next call on the reader.
  const database::CardSegment& ReadOutlined();
  // How many of the last outline's kept lines from its note boundary on (database::CardSegment::
  // noteBoundary; line 0 reads as the empty line), with the title notes that the game wrapped
  // joined (database::JoinTitleNotes), hold `text`, as the segment that ReadOutlined gives
  // tells: for a caller that only wants the lines of the title notes, which are then nearly
  // always not read in full (no views of the lines, no header, no bye flag). acrossLines:
  // whether a joined note may hold the text across a line end (SegmentChoice tells); the
  // segment is then read in full. Where it is false, no joined note may hold it so.
  int OutlinedNoteLinesHolding(std::string_view text, bool acrossLines);

 private:
  // A segment of the common shape, measured from its numbered line ends (MeasureCommonSegment).
  // (Left unset until measured: the walk makes one for every segment of the archive.)
  struct CommonSegment {
    int lines;
    std::size_t headerEnd, keptEnd;
    std::size_t joins[9];  // the line ends of the lines of 80 characters but the last
    std::size_t joinCount;
  };
  // Whether the segment at `at`, whose first line end is e[0], has the common shape, and its
  // measures; the outline of one.
  bool MeasureCommonSegment(std::size_t at, const std::uint32_t* e, CommonSegment& s) const;
  void OutlineCommonSegment(std::size_t at, const CommonSegment& s);

  SegmentOutline outline_;
  // Whether one of the direct joins of the last outline matters to joinMayMatter: those after
  // the lines that end at `joins` (lines of 80 characters, each followed by a kept line ended
  // by a CR), or those of the outline read in full: of those the test asks about.
  bool SomeJoinMatters(const JoinTest& joinMayMatter, std::span<const std::size_t> joins);
  bool SomeJoinMatters(const JoinTest& joinMayMatter);

  // The line ends of the current file, made on the first outline of each file.
  void IndexLineEnds() {
    if (indexedSerial_ == fileSerial_) return;
    lineEnds_.Index(file_.Bytes());
    indexedSerial_ = fileSerial_;
    endNumber_ = 0;
  }

  std::vector<std::string> joinedNotes_;  // OutlinedNoteLinesHolding's lines, when it joins
  LineEnds lineEnds_;                     // of the current file, for the outlines
  int indexedSerial_ = 0;                 // lineEnds_ is that of the file of this serial
  // The number of the line end (LineEnds::Ends) where the last outline walk of the file stopped,
  // from which the next one counts to its own.
  std::size_t endNumber_ = 0;
};

}  // namespace kav::ratings
