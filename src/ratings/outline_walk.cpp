// The ranking's walk of the card archive in outline.
#include "ratings/outline_walk.h"

#include <algorithm>
#include <bit>
#include <string>

#include "database/title_notes.h"
#include "platform/byte_words.h"
#include "platform/text_reader.h"
#include "platform/text_search.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KAV_SENTENCE_SSE2 1
#endif

namespace kav::ratings {

namespace bytes = platform::bytes;

namespace {

// Of the lines 1 .. n - 1 of a segment of n lines (n below 10) whose line ends are e[2 .. n]
// (e[1] ends the header), those that end 81 or 82 bytes after the line end before them, as bits
// from line 1 up: the lines of 80 characters are among them, measured only then.
std::uint32_t LinesNear80(const std::uint32_t* e, int n) {
  static constexpr std::uint8_t kLinesBefore[10] = {0, 0, 1, 3, 7, 15, 31, 63, 127, 255};
#if KAV_SENTENCE_SSE2
  // Four distances at a time; the ends after the last CR are there to be read.
  const __m128i d81 = _mm_set1_epi32(81);
  const __m128i notOne = _mm_set1_epi32(~1);
  auto near = [&](const std::uint32_t* ends) {
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ends));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ends + 1));
    const __m128i d = _mm_sub_epi32(_mm_sub_epi32(after, before), d81);
    return static_cast<std::uint32_t>(_mm_movemask_ps(
        _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(d, notOne), _mm_setzero_si128()))));
  };
  return (near(e + 1) | near(e + 5) << 4) & kLinesBefore[n];
#else
  std::uint32_t lines = 0;
  for (int i = 1; i < n; ++i)
    if (e[1 + i] - e[i] - 81 <= 1) lines |= std::uint32_t{1} << (i - 1);
  return lines;
#endif
}

}  // namespace

const SegmentOutline* OutlineWalk::NextOutline() {
  if (card_ == 0 || remaining_ <= 0 || file_.AtEnd()) return nullptr;
  IndexLineEnds();
  // Read as ReadSegment reads, the header and the kept lines measured by their line ends.
  SegmentOutline& o = outline_;
  const std::string_view bytes = file_.Bytes();
  std::size_t at = static_cast<std::size_t>(file_.Position());
  o.position = at;
  // n is nearly always a line of one or a few digits, taken here as ReadInt takes it: the digits
  // up to the CR, with no look-up of the line end where it follows them at once. Most often one
  // digit. (The byte after the bytes is no CR.)
  const char* const data = bytes.data();
  if (const auto digit = static_cast<unsigned>(static_cast<unsigned char>(data[at])) - '0';
      digit < 10 && data[at + 1] == '\r') [[likely]] {
    o.lineCount = static_cast<int>(digit);
    at = lineEnds_.After(at + 1);
  } else {
    std::int32_t n = 0;
    const std::size_t nEnd = lineEnds_.Next(at);
    if (nEnd > at && platform::ReadPlainDigits(data, at, nEnd, n)) {
      o.lineCount = n;
      at = lineEnds_.After(nEnd);
    } else {
      o.lineCount = file_.ReadInt();
      at = static_cast<std::size_t>(file_.Position());
    }
  }
  const std::size_t headerEnd = lineEnds_.Next(at);
  o.header = std::string_view(data + at, headerEnd - at);
  at = lineEnds_.After(headerEnd);
  o.keptCount = std::clamp(o.lineCount, 0, database::kMaxKeptLines);
  o.keptBegin = at;
  o.directJoin = false;
  // Each line end is the next CR: the LF after a CR is no CR. Past the end of the bytes every
  // line is empty.
  const std::size_t end = lineEnds_.SkipLines(headerEnd, o.keptCount, o.directJoin);
  at = o.keptCount == 0 ? o.keptBegin : lineEnds_.After(end);
  o.keptEnd = at;
  file_.Seek(at);
  if (o.lineCount > database::kMaxKeptLines) file_.SkipLines(o.lineCount - database::kMaxKeptLines);
  remaining_ -= static_cast<std::int64_t>(o.lineCount) + 2;
  return &o;
}

namespace {

// Whether the 80 characters at p are one word, without a blank: looked at from the end, where a
// line of words nearly always has one.
bool OneWord80(const char* p) {
  for (int at = 72; at >= 0; at -= 8)
    if (bytes::HasByte(bytes::Load8(p + at), ' ') != 0) return false;
  return true;
}

}  // namespace

bool OutlineWalk::JoinTest::Asks(std::string_view line, std::string_view next) const {
  if (pairs == nullptr) return true;
  return (!next.empty() && PairIn(line[79], next[0])) || OneWord80(line.data()) ||
         (next.size() == 80 && OneWord80(next.data()));
}

bool OutlineWalk::SomeJoinMatters(const JoinTest& joinMayMatter,
                                  std::span<const std::size_t> joins) {
  // The 80 characters before each of those line ends, and the line after it up to the next.
  const std::size_t size = file_.Bytes().size();
  const char* const data = file_.Bytes().data();
  for (const std::size_t cr : joins) {
    const char* const line = data + cr - 80;
    const std::size_t next = lineEnds_.After(cr);
    // Most joins are not asked about, which is told without the next line's end: their two
    // characters are no pair, the line has a blank, and the next line is not 80 characters, as
    // its CR would stand 80 bytes on (the byte after the bytes may be read).
    if (joinMayMatter.pairs != nullptr && !joinMayMatter.PairIn(line[79], data[next]) &&
        !OneWord80(line) && (next + 80 > size || data[next + 80] != '\r'))
      continue;
    const std::string_view nextLine(data + next, lineEnds_.Next(next) - next);
    if (joinMayMatter.Asks(std::string_view(line, 80), nextLine) &&
        joinMayMatter.mayMatter(std::string_view(line, 80), nextLine))
      return true;
  }
  return false;
}

bool OutlineWalk::SomeJoinMatters(const JoinTest& joinMayMatter) {
  const database::CardSegment& segment = ReadOutlined();
  for (int i = 1; i < segment.keptCount; ++i) {
    const std::string_view line = segment.LineView(i), next = segment.LineView(i + 1);
    if (line.size() == 80 && joinMayMatter.Asks(line, next) && joinMayMatter.mayMatter(line, next))
      return true;
  }
  return false;
}

// Inlined into the walk's loop, which runs it for nearly every segment of the archive.
[[gnu::always_inline]] inline bool OutlineWalk::MeasureCommonSegment(std::size_t at,
                                                                     const std::uint32_t* e,
                                                                     CommonSegment& s) const {
  // Nearly every segment: n of one digit on its own line, its header and its n lines all ended
  // by CRs, whose ends are the next n + 2 CRs. The digit is read as the byte before its line end,
  // so that the walk waits only for the numbered ends and the digits, not for each line's end.
  // (At the end of the bytes, e[0] is no more than `at`: such a card is no common segment.)
  const char* const data = file_.Bytes().data();
  const std::size_t countEnd = e[0];  // e[1] ends the header, e[i + 1] line i
  const auto digit =
      static_cast<unsigned>(static_cast<unsigned char>(data[countEnd - (countEnd != 0)])) - '0';
  if (digit >= 10 || countEnd != at + 1) return false;
  const int n = static_cast<int>(digit);
  const std::size_t lastEnd = e[1 + n];
  if (lastEnd >= file_.Bytes().size()) return false;  // all within the bytes when the last is
  s.lines = n;
  s.headerEnd = e[1];
  // A line of 80 characters shows as a distance of 81 or 82 bytes from the line end before it,
  // and is measured only then. A segment has one line near 80 characters at most, nearly always
  // (a fifth of them one): it is measured without a branch, which would go either way by the
  // text. Its line i, else line n, whose ends are the segment's own; it counts only if near.
  std::uint32_t near = LinesNear80(e, n);
  const int i = std::countr_zero(near << 1 | std::uint32_t{1} << n);
  const std::size_t before = e[i];
  s.joins[0] = e[1 + i];
  s.joinCount = (near != 0) & (s.joins[0] - (before + 1 + (data[before + 1] == '\n')) == 80);
  if ((near & (near - 1)) != 0) [[unlikely]] {
    for (s.joinCount = 0; near != 0; near &= near - 1) {
      const int line = std::countr_zero(near) + 1;  // before the last
      if (e[1 + line] - lineEnds_.After(e[line]) == 80) s.joins[s.joinCount++] = e[1 + line];
    }
  }
  // (With no lines, the last line end is the header's: the kept lines begin and end after it.)
  s.keptEnd = lastEnd + 1 + (data[lastEnd + 1] == '\n');
  return true;
}

void OutlineWalk::OutlineCommonSegment(std::size_t at, const CommonSegment& s) {
  const char* const data = file_.Bytes().data();
  const std::size_t headerBegin = at + 2 + (data[at + 2] == '\n');
  SegmentOutline& o = outline_;
  o.position = at;
  o.lineCount = s.lines;
  o.keptCount = s.lines;
  o.header = std::string_view(data + headerBegin, s.headerEnd - headerBegin);
  o.keptBegin = s.headerEnd + 1 + (data[s.headerEnd + 1] == '\n');
  o.keptEnd = s.keptEnd;
  o.directJoin = s.joinCount > 0;
}

const SegmentOutline* OutlineWalk::NextOutlineReaching(std::size_t until,
                                                       const JoinTest* joinMayMatter) {
  if (card_ == 0) return nullptr;
  IndexLineEnds();
  const std::string_view bytes = file_.Bytes();
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t at = static_cast<std::size_t>(file_.Position());
  std::int64_t remaining = remaining_;
  // The line ends are taken by their numbers as the segments are passed over: `e` points at the
  // first CR at or after `at`. Past the last CR the ends are the end of the bytes. The byte after
  // the bytes is no CR and no LF (the zero after the text, or byte 26), so it may be read.
  // (Without the numbers, every segment is read the general way.)
  const std::uint32_t* const ends = lineEnds_.Ends();
  const std::uint32_t* e = ends != nullptr ? ends + lineEnds_.EndNumberFrom(endNumber_, at) : ends;
  auto renumber = [&] {
    if (ends != nullptr) e = ends + lineEnds_.EndNumberFrom(static_cast<std::size_t>(e - ends), at);
  };
  auto stop = [&] {
    file_.Seek(at);
    remaining_ = remaining;
    endNumber_ = ends != nullptr ? static_cast<std::size_t>(e - ends) : 0;
  };
  while (true) {
    if (remaining <= 0) {  // the card is complete: on to the next card of this file
      if (card_ >= walkEnd_ || card_ % database::kCardsPerFile == 0 || at >= size) {
        stop();
        return nullptr;
      }
      ++card_;
      segment_.cardNumber = card_;
      // T, nearly always a few digits ended by the next line end, is read in place.
      std::int32_t total = 0;
      if (ends != nullptr && e[0] < size && platform::ReadPlainDigits(data, at, e[0], total))
          [[likely]] {
        remaining = total;
        at = e[0] + 1 + (data[e[0] + 1] == '\n');
        ++e;
      } else {
        file_.Seek(at);
        remaining = file_.ReadInt();
        at = static_cast<std::size_t>(file_.Position());
        renumber();
      }
      continue;
    }
    CommonSegment s;
    if (e != nullptr && MeasureCommonSegment(at, e, s)) [[likely]] {
      remaining -= s.lines + 2;
      e += s.lines + 2;
      // Passed over when it ends before `until` (of the two tests the one that goes either way
      // most often, made once) and has no join that matters.
      if (s.keptEnd <= until &&
          (s.joinCount == 0 || (joinMayMatter != nullptr &&
                                !SomeJoinMatters(*joinMayMatter, std::span<const std::size_t>(
                                                                     s.joins, s.joinCount))))) {
        at = s.keptEnd;
        continue;
      }
      OutlineCommonSegment(at, s);
      at = s.keptEnd;
      stop();
      return &outline_;
    }
    if (at >= size) {  // a card whose T runs past the end of its file ends with the file
      stop();
      return nullptr;
    }
    // Anything else is read the general way.
    file_.Seek(at);
    remaining_ = remaining;
    const SegmentOutline* o = NextOutline();
    at = static_cast<std::size_t>(file_.Position());
    remaining = remaining_;
    renumber();
    endNumber_ = ends != nullptr ? static_cast<std::size_t>(e - ends) : 0;
    if (o->keptEnd > until) return o;
    if (o->directJoin && (joinMayMatter == nullptr || SomeJoinMatters(*joinMayMatter))) return o;
  }
}

const database::CardSegment& OutlineWalk::ReadOutlined() {
  // The lines lie between the line ends that the outline was measured by: each is taken as
  // ReadLineView takes it, up to the next CR, and past the end of the bytes it is empty. The
  // reader stays where the outline left it, where reading the segment ends as well.
  const SegmentOutline& o = outline_;
  const std::string_view bytes = file_.Bytes();
  segment_.position = o.position;
  segment_.lineCount = o.lineCount;
  segment_.header.assign(o.header);
  std::size_t at = o.keptBegin;
  segment_.KeepLines([&] {
    if (at >= bytes.size()) return std::string_view();
    const std::size_t end = lineEnds_.Next(at);
    const std::string_view line = bytes.substr(at, end - at);
    at = lineEnds_.After(end);
    return line;
  });
  return segment_;
}

int OutlineWalk::OutlinedNoteLinesHolding(std::string_view text, bool acrossLines) {
  const SegmentOutline& o = outline_;
  const std::string_view bytes = file_.Bytes();
  const std::size_t size = bytes.size();
  const std::string_view upTo = bytes.substr(0, std::min(o.keptEnd, size));
  // Nearly always the text lies only in the last two lines, or in note lines after the first:
  // each of those counts wherever the boundary lies (it is never after the line before the
  // last, nor after the line before the first note line from line 2 on), and only they are
  // measured. Anything else is counted the general way below.
  if (!text.empty() && !acrossLines) {
    int count = 0;
    for (std::size_t found = platform::FindText(upTo, text, o.keptBegin);;) {
      if (found == std::string_view::npos) return count;
      const std::size_t end = lineEnds_.Next(found);
      // Across a line end, or in the LF after one (the lines leave it out).
      if (found + text.size() > end ||
          (found > o.keptBegin && bytes[found] == '\n' && bytes[found - 1] == '\r'))
        break;
      const std::size_t after = lineEnds_.After(end);
      // (The segment's lines all lie in the bytes when they end before the bytes do.)
      // (A line that ends otherwise than with ")" may be joined to the next as a wrapped note.)
      const bool lastTwo =
          o.keptEnd < size && bytes[end - 1] == ')' &&
          (after == o.keptEnd || lineEnds_.After(lineEnds_.Next(after)) == o.keptEnd);
      if (!lastTwo) {
        const std::size_t cr = lineEnds_.Previous(o.keptBegin, found);
        if (cr == found) break;  // in line 1
        const std::size_t start = lineEnds_.After(cr);
        if (bytes[start] != '(' || !database::IsNoteLine(bytes.substr(start, end - start))) break;
      }
      ++count;
      if (after >= o.keptEnd) return count;  // the last line
      found = platform::FindText(upTo, text, after);
    }
  }
  // Anything else: the segment read in full tells.
  const database::CardSegment& segment = ReadOutlined();
  int count = 0;
  if (database::JoinTitleNotes(segment.LineViews(), segment.noteBoundary, joinedNotes_)) {
    for (const std::string& line : joinedNotes_) count += line.find(text) != std::string::npos;
    return count;
  }
  for (int i = segment.noteBoundary; i <= segment.keptCount; ++i)
    count += segment.LineView(i).find(text) != std::string_view::npos;
  return count;
}

}  // namespace kav::ratings
