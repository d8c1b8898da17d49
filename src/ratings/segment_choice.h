// Which segments of the archive a contender ranking must read in full.
//
// Nearly every segment of the archive neither notes the title nor names an entry, and such a
// segment changes nothing: no match is listed, no point is given and no log line is written.
// So each card file is searched once for what a segment must hold to count, and only the
// segments that hold it are read in full; the others are passed over in outline:
// - one blank-free run of the note text (NoteRunOf), for the title matches: a note holds it
//   whole in a line, also where the game wrapped the note onto the next line, unless the wrap
//   cuts the run after a line of exactly 80 characters, where it lies across that join; the
//   bytes around each occurrence then tell the whole note text from a note across lines;
// - each entry's longest name run, and then its whole text around it, for the result sentence: a
//   sentence that names an entry holds every run of its text, each within one of the lines,
//   except where the sentence joins a line of exactly 80 characters directly to the next
//   (JoinedWords), and its blanks stand for blanks and line ends there;
// - each short name, for the elimination lines, in a segment whose header asks for them;
// - "[BYE]", for a segment that scores nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_search.h"
#include "ratings/header_kinds.h"
#include "ratings/outline_walk.h"

namespace kav::ratings {

// The blank-free run of a title's note text that the choice looks for where a note may be
// wrapped: the longest but the last one (which names the kind of title, as "Title.)" does, and is
// in most notes), the first of those as long; the only one of a note text without a blank.
std::string NoteRunOf(std::string_view noteKey);

// What the choice knows of one entry of the contender table.
struct ChoiceEntry {
  // The blank-free runs of its search text, each once, longest first; empty for an entry that
  // is never looked for.
  std::vector<std::string> runs;
  std::string text;        // its search text
  std::string shortName;   // empty when it has none
  bool lookedFor = false;  // a sentence is searched for it (not "vacant", its text not empty)
};

// Where the search of a card file found the entries' short names in one segment's lines: each
// elimination line then takes its entries from there instead of searching itself.
struct ShortNamesInLines {
  const char* fileBytes = nullptr;  // the card file's bytes, which the lines point into
  std::vector<platform::TextSearch::Occurrence> found;  // of short names, by start, in the lines
  std::vector<int> textOf;                              // by entry: its short name's text, or -1
  std::vector<std::size_t> sizeOf;                      // by text: its size
};

// The entries a result sentence may name, as bits: entry j is bit j % 64 of word j / 64.
using NamedBits = std::array<std::uint64_t, 2>;

class SegmentChoice {
 public:
  // The most entries the choice tells apart; with more, it filters nothing.
  static constexpr int kMostEntries = 64 * std::tuple_size_v<NamedBits>;

  // noteKey: the text of the title's notes; entries: by entry index.
  SegmentChoice(std::string_view noteKey, std::vector<ChoiceEntry> entries);

  // False when an entry that is looked for has no run (its text is blanks only): it cannot be
  // told from the lines whether a sentence names it, and every segment is read in full; so too
  // with more than kMostEntries entries.
  bool Filters() const { return filters_; }

  // Searches the bytes of the next card file, which the outlines that follow lie in.
  void SearchFile(std::string_view fileBytes);

  // False for a segment that holds no occurrence and joins no line directly: nothing in it can
  // count (most segments). The outlines are asked about in the order of the walk; the
  // occurrences before a segment's lines (in earlier segments, or in its own header) are passed
  // over here, so that they do not make the segments after them look as if they held one. The
  // occurrences end in one that starts after every byte, so no test of their count is needed.
  bool MayHoldAnything(const SegmentOutline& outline) {
    PassOccurrencesBefore(outline.keptBegin);
    return outline.directJoin || nextStart_ < outline.keptEnd;
  }

  // Passes over the occurrences that start before `from` (where the walk has got to: they lie
  // in segments already looked at) and tells where the first of the others starts, or the end
  // of the file's bytes when none is left (the last occurrence starts after all of them). A
  // segment whose lines end at or before it, and that joins no line directly, holds nothing
  // (OutlineWalk::NextOutlineReaching passes over those).
  std::size_t NextOccurrence(std::size_t from) {
    PassOccurrencesBefore(from);
    return std::min(nextStart_, fileBytes_.size());
  }

  // What a segment in outline may hold: the note text (notes), a name that may score (names).
  // A segment that is a bye or no match at all (an interview, an announcement) scores nothing.
  struct Holds {
    bool notes = false;
    bool names = false;
    const HeaderKind* kind = nullptr;  // of the segment's header, once looked up
    // A note of the title may lie across lines (wrapped by the game): only the segment read in
    // full, its notes joined, tells (notes is then true as well).
    bool notesAcrossLines = false;
  };
  Holds WhatItHolds(const SegmentOutline& outline);
  // Whether a result sentence could name an entry across the direct join of `line`, a kept line
  // of exactly 80 characters, to `next`, the kept line after it: as WhatItHolds finds it of a
  // segment's joins. A segment that holds no occurrence and only joins that cannot holds
  // nothing, and the walk passes over it (OutlineWalk::NextOutlineReaching).
  bool JoinMayName(std::string_view line, std::string_view next);
  // The pairs of characters that stand either side of a join that JoinMayName may find to
  // matter, unless the line or the next is 80 characters of one word: as bits by the two
  // characters (OutlineWalk::JoinTest), the neighbouring characters in the entries' longest
  // runs.
  const std::uint64_t* JoinPairs() const { return joinPairs_.data(); }
  // After WhatItHolds: the entries that the segment's result sentence may name, as bits, entry j
  // as bit j % 64 of word j / 64: nearly every sentence may name one or two of them, which are
  // then found without a test of every entry.
  const NamedBits& Named() const { return named_; }
  // After WhatItHolds: where the search found the short names in the segment's lines.
  const ShortNamesInLines& ShortNamesIn(const SegmentOutline& outline);

  // The kind of a header, looked up once per distinct header.
  const HeaderKind& KindOf(std::string_view header) { return KnownKindOf(kinds_, header); }

 private:
  struct Wanted {
    bool note = false;
    bool shortName = false;
    bool bye = false;
    std::vector<int> longestRunOf;  // the entries whose longest run this is
  };
  Wanted* Want(platform::TextSearchBuilder& texts, std::string_view text);
  // Whether the note text may lie around the occurrence of its run at `at` (in the file's bytes)
  // across a line end: the bytes of the line around it agree with the text as far as the line
  // reaches, and the text runs on past the line's start or end.
  bool NoteMayCrossLineAt(std::size_t at) const;
  // What the occurrence of the note's run at `at` stands in: the whole note text, where it lies
  // around the run's first place in it (kNote); a note across lines, where NoteMayCrossLineAt
  // (kNoteAcross, which is read in full, whole notes and all); else nothing (as the run in a
  // header that names the title).
  unsigned NoteAround(std::size_t at) const;
  void PassOccurrencesBefore(std::size_t position) {
    while (nextStart_ < position) nextStart_ = found_[++next_].start;
  }
  // Whether the lines hold entry j's text around the occurrence of its longest run at `at`, as
  // the result sentence would hold it there: each blank of the text may stand for a run of
  // blanks and line ends (the sentence joins its lines with a blank and makes each run of
  // blanks one), in a segment that joins no line directly. The text as it is (nearly always)
  // is compared at once, the other way only after.
  bool HoldsTextAround(std::string_view kept, int j, std::size_t at) const;
  // Of the occurrences found_[next_, last) in the outline's lines, names the entries whose
  // longest run they are and whose text the lines hold (each entry tested once a round); true
  // when some is named.
  bool NameByLongestRuns(const SegmentOutline& outline, std::size_t last);
  // Names the entries not tested this round whose longest run lies in the joined words.
  bool NameAcrossJoins();
  bool HoldsTextAcrossLineEnds(std::string_view kept, int j, std::size_t at) const;
  // Whether they hold its other runs, anywhere: for a text that the sentence could hold other
  // than around one of its longest run's occurrences (see aroundTells_).
  bool HoldsOtherRuns(std::string_view kept, int j) const;

  // What each text looked for is, as bits: the occurrences of a segment's lines are read for all
  // of them at once.
  // kNoteRun: the note's run, which NoteAround tells apart further.
  enum : std::uint8_t {
    kNote = 1,
    kShortName = 2,
    kBye = 4,
    kLongestRun = 8,
    kNoteAcross = 16,
    kNoteRun = 32
  };

  std::vector<ChoiceEntry> entries_;
  bool filters_ = true;
  std::string noteKey_;
  std::string noteRun_;                 // NoteRunOf(noteKey_)
  std::vector<std::size_t> noteRunAt_;  // where it lies in the note text
  int noteRunText_ = -1;                // its number in wanted_
  platform::TextSearch wanted_;
  std::vector<Wanted> why_;
  std::vector<std::uint8_t> kindOf_;  // of each text looked for: its bits
  std::vector<std::size_t> sizeOf_;   // of each text looked for
  // The longest run of every entry, looked for where a sentence joins two lines directly.
  platform::TextSearch joinRuns_;
  // The pairs of neighbouring characters in those runs, as bits by the two characters: a run that
  // lies across a join has the characters either side of it as one of its pairs.
  std::vector<std::uint64_t> joinPairs_ = std::vector<std::uint64_t>(65536 / 64);
  std::vector<std::size_t> longestAt_;  // by entry: where its longest run lies in its text
  // By entry: a sentence holds its text only around an occurrence of its longest run in the
  // lines (HoldsTextAround), as the text has no line end and no " and " in it (the scoring also
  // looks for the two halves around it swapped).
  std::vector<char> aroundTells_;
  HeaderKinds kinds_;

  std::string_view fileBytes_;
  std::vector<platform::TextSearch::Occurrence> found_;  // and one after them all
  std::size_t next_ = 0;       // the first of found_ not before the segment's lines
  std::size_t nextStart_ = 0;  // where it starts
  NamedBits named_{};
  NamedBits everyEntry_{};  // named_ with every entry's bit set
  void Name(int j) { named_[static_cast<std::size_t>(j) / 64] |= std::uint64_t{1} << (j % 64); }
  // By entry: the last segment it was tested for (segments counted by round_).
  std::vector<std::uint32_t> testedIn_;
  std::uint32_t round_ = 0;
  // The words made across the direct joins of a segment's lines, a blank between each two: the
  // first joinedSize_ bytes of joinedBytes_.
  std::string joinedBytes_;
  std::string joinWord_;  // the word of one join, for JoinMayName
  std::size_t joinedSize_ = 0;
  std::string_view JoinedWordsView() const { return {joinedBytes_.data(), joinedSize_}; }
  ShortNamesInLines inLines_;
};

}  // namespace kav::ratings
