// The game's archive of played show cards.
#include "database/card_archive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/byte_words.h"
#include "platform/carriage_returns.h"
#include "platform/text_search.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KAV_SENTENCE_SSE2 1
#endif
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define KAV_SENTENCE_AVX2 1
#endif

namespace kav::database {

namespace bytes = platform::bytes;

std::string CardFileNumberText(int fileNumber) {
  std::string digits = std::to_string(fileNumber);
  if (fileNumber >= 0 && fileNumber < 10) return "00" + digits;
  if (fileNumber >= 10 && fileNumber < 100) return "0" + digits;
  return digits;
}

std::string CardFileName(int cardNumber) {
  return "cardra." + CardFileNumberText((cardNumber - 1) / kCardsPerFile + 1);
}

namespace {

// Whether " won " or " retained " occurs in text: each blank followed by a "w" or an "r" is a
// place where one may start, sixteen places tested at a time where the processor compares
// sixteen at once (a plain find stops at every blank).
bool HoldsNoteWord(std::string_view text) {
  auto at = [&](std::size_t i) {
    const std::string_view rest = text.substr(i);
    return rest.starts_with(" won ") || rest.starts_with(" retained ");
  };
  const std::size_t size = text.size();
  std::size_t i = 0;
#if KAV_SENTENCE_SSE2
  if (size >= 17) {
    const char* const data = text.data();
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i w = _mm_set1_epi8('w');
    const __m128i r = _mm_set1_epi8('r');
    auto places = [&](std::size_t from) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from + 1));
      return static_cast<unsigned>(_mm_movemask_epi8(
          _mm_and_si128(_mm_cmpeq_epi8(here, blank),
                        _mm_or_si128(_mm_cmpeq_epi8(next, w), _mm_cmpeq_epi8(next, r)))));
    };
    auto anyAt = [&](std::size_t from, unsigned mask) {
      for (; mask != 0; mask &= mask - 1)
        if (at(from + static_cast<std::size_t>(std::countr_zero(mask)))) return true;
      return false;
    };
    for (; i + 17 <= size; i += 16)
      if (anyAt(i, places(i))) return true;
    if (i + 1 >= size) return false;
    // The places in [size - 17, size - 1) from i on: those before i are tested.
    const std::size_t last = size - 17;
    return anyAt(i, places(last) >> (i - last));
  }
#endif
  for (; i + 1 < size; ++i)
    if (text[i] == ' ' && at(i)) return true;
  return false;
}

}  // namespace

bool IsNoteLine(std::string_view line) {
  // The last byte first: most lines that open with "(" do not close at their end.
  if (line.size() < 2 || line.front() != '(' || line.back() != ')') return false;
  if (line.find(')', 1) != line.size() - 1) return false;
  return HoldsNoteWord(line);
}

const std::vector<std::string>& CardSegment::Strings() const {
  if (!stringsMade_) {
    if (strings_.size() < static_cast<std::size_t>(keptCount) + 1) strings_.resize(keptCount + 1);
    for (int i = 1; i <= keptCount; ++i) strings_[i].assign(views_[i]);  // reuses the buffers
    stringsMade_ = true;
  }
  return strings_;
}

void ReadSegment(platform::TextReader& file, CardSegment& segment) {
  segment.position = file.Position();
  segment.lineCount = file.ReadInt();
  segment.header.assign(file.ReadLineView());
  segment.KeepLines([&] { return file.ReadLineView(); });
  // Lines beyond the kept ones are still read, so that the next segment starts where it should.
  if (segment.lineCount > kMaxKeptLines) file.SkipLines(segment.lineCount - kMaxKeptLines);
}

namespace {

constexpr std::string_view kCardFiles = "cardra.*";

// The highest number of the card files among the working folder's files ("cardra.001" ... as
// CardFileNumberText writes them), 0 when there is none.
std::int64_t LastCardFileNumber(std::span<const std::string> folderFiles) {
  constexpr std::string_view kPrefix = "cardra.";
  std::int64_t last = 0;
  for (const std::string& name : folderFiles) {
    if (!platform::WildcardMatch(kCardFiles, name)) continue;
    const std::string_view digits = std::string_view(name).substr(kPrefix.size());
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    int number = 0;
    for (const char c : digits) number = number * 10 + (c - '0');
    if (CardFileNumberText(number) == digits) last = std::max<std::int64_t>(last, number);
  }
  return last;
}

}  // namespace

platform::ReadAhead ReadArchiveAhead(platform::FileSystem& fs) {
  std::vector<std::string> files = {"card.inf", "card.ovv"};
  const int cards = fs.OpenText("card.inf").ReadInt();
  // At most as many files as a folder can sensibly hold; a wild count hints nothing more.
  for (int c = 1; c <= cards && files.size() < 100000; c += kCardsPerFile)
    files.push_back(CardFileName(c));
  return fs.ReadFilesAhead(files);
}

CardArchiveReader::CardArchiveReader(platform::FileSystem& fs)
    : CardArchiveReader(fs, fs.List(kCardFiles)) {}

CardArchiveReader::CardArchiveReader(platform::FileSystem& fs,
                                     std::span<const std::string> folderFiles)
    : fs_(fs) {
  platform::TextReader inf = fs_.OpenText("card.inf");
  cardCount_ = std::max(0, inf.ReadInt());
  // Cards after the last card file present can hold no segments. A card.inf announcing far
  // more cards than the files hold (up to 2^31 - 1) must not keep the walk going for hours.
  walkEnd_ = static_cast<int>(
      std::min<std::int64_t>(cardCount_, LastCardFileNumber(folderFiles) * kCardsPerFile));
}

bool CardArchiveReader::NextCard() {
  while (NextSegment() != nullptr) {
  }
  if (card_ >= walkEnd_) return false;
  ++card_;
  if ((card_ - 1) % kCardsPerFile == 0) {
    fileName_ = CardFileName(card_);
    // Read into the last file's buffer, as FileSystem::OpenText reads; a missing file reads as
    // empty: no segments.
    std::string bytes = file_.TakeBytes();
    file_ = fs_.ReadAll(fileName_, bytes) ? platform::TextReader::ForFile(std::move(bytes))
                                          : platform::TextReader();
    ++fileSerial_;
  }
  remaining_ = file_.ReadInt();
  segment_.cardNumber = card_;
  segment_.fileName = fileName_;
  return true;
}

const CardSegment* CardArchiveReader::NextSegment() {
  // A card whose T runs past the end of its file ends with the file: past the end every segment
  // would be empty, and a corrupt T must not make the walk hand out millions of them.
  if (card_ == 0 || remaining_ <= 0 || file_.AtEnd()) return nullptr;
  ReadSegment(file_, segment_);
  remaining_ -= static_cast<std::int64_t>(segment_.lineCount) + 2;
  return &segment_;
}

void CardArchiveReader::Walk(const std::function<void(const CardSegment&)>& onSegment,
                             const std::function<void(int card)>& onCard) {
  while (NextCard()) {
    if (onCard) onCard(card_);
    while (const CardSegment* segment = NextSegment()) onSegment(*segment);
  }
}

void WalkCardFile(platform::TextReader& file, std::string_view fileName, int firstCard,
                  int lastCard, CardSegment& segment, const std::function<void(int card)>& onCard,
                  const std::function<void(const CardSegment&)>& onSegment) {
  segment.fileName.assign(fileName);
  for (int card = firstCard; card <= lastCard; ++card) {
    std::int64_t remaining = file.ReadInt();  // T; as NextSegment, the file's end ends the card
    segment.cardNumber = card;
    onCard(card);
    while (remaining > 0 && !file.AtEnd()) {
      ReadSegment(file, segment);
      remaining -= static_cast<std::int64_t>(segment.lineCount) + 2;
      onSegment(segment);
    }
  }
}

std::optional<CardSegment> ReadSegmentAt(platform::FileSystem& fs, std::string_view fileName,
                                         std::uint64_t position) {
  auto file = std::make_shared<platform::TextReader>(fs.OpenText(fileName));
  if (!file->IsOpen()) return std::nullopt;
  file->Seek(position);
  CardSegment segment;
  segment.fileName = std::string(fileName);
  ReadSegment(*file, segment);
  segment.bytes_ = std::move(file);  // the lines are views into these bytes
  return segment;
}

namespace {

// The index of the first of two blanks in a row in s, s.size() when there are none; blanks are
// too common for a find of "  ", so sixteen (or eight) pairs are tested at a time.
#if KAV_SENTENCE_AVX2
// FirstBlankPair of a text of 33 bytes or more, thirty-two pairs at a time.
__attribute__((target("avx2"))) std::size_t FirstBlankPairWide(const char* data, std::size_t size) {
  const __m256i blanks = _mm256_set1_epi8(' ');
  std::size_t at = 0;
  for (; at + 33 <= size; at += 32) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + 1));
    const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(here, blanks), _mm256_cmpeq_epi8(next, blanks))));
    if (mask != 0) return at + static_cast<std::size_t>(std::countr_zero(mask));
  }
  if (at + 1 >= size) return size;
  // The pairs that start in [size - 33, size - 1): those before `at` hold none.
  const std::size_t last = size - 33;
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + last));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + last + 1));
  const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(
                        _mm256_cmpeq_epi8(here, blanks), _mm256_cmpeq_epi8(next, blanks)))) >>
                    (at - last);
  return mask != 0 ? at + static_cast<std::size_t>(std::countr_zero(mask)) : size;
}
#endif

std::size_t FirstBlankPair(std::string_view s) {
  const std::size_t size = s.size();
  std::size_t at = 0;
#if KAV_SENTENCE_AVX2
  if (size >= 33 && __builtin_cpu_supports("avx2")) return FirstBlankPairWide(s.data(), size);
#endif
#if KAV_SENTENCE_SSE2
  if (size >= 17) {
    const __m128i blanks = _mm_set1_epi8(' ');
    const char* const data = s.data();
    auto pairs = [&](std::size_t i) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
      return static_cast<unsigned>(_mm_movemask_epi8(
          _mm_and_si128(_mm_cmpeq_epi8(here, blanks), _mm_cmpeq_epi8(next, blanks))));
    };
    for (; at + 17 <= size; at += 16) {
      if (const unsigned mask = pairs(at))
        return at + static_cast<std::size_t>(std::countr_zero(mask));
    }
    if (at + 1 >= size) return size;
    // The pairs that start in [size - 17, size - 1): those before `at` hold none.
    const std::size_t last = size - 17;
    const unsigned mask = pairs(last) >> (at - last);
    return mask != 0 ? at + static_cast<std::size_t>(std::countr_zero(mask)) : size;
  }
#endif
  while (at + 8 <= size && !bytes::HasPair(bytes::Load8(s.data() + at), ' ')) at += 7;
  while (at + 1 < size && !(s[at] == ' ' && s[at + 1] == ' ')) ++at;
  return at + 1 < size ? at : size;
}

// Runs of blanks become one blank.
void SqueezeBlanks(std::string& s) {
  std::size_t kept = FirstBlankPair(s);
  const std::size_t size = s.size();
  if (kept + 1 < size) {
    ++kept;  // keeps the first blank of the first run
    for (std::size_t in = kept; in < size; ++in) {
      if (s[in] == ' ' && s[kept - 1] == ' ') continue;
      s[kept++] = s[in];
    }
    s.resize(kept);
  }
}

template <typename Lines>
void JoinResultSentence(Lines&& lines, ResultSentenceText& out) {
  const int count = static_cast<int>(lines.size());
  std::string& s = out.text;
  int& next = out.next;
  s.clear();
  next = 1;
  if (count == 0) return;
  auto line = [&](int i) -> std::string_view { return lines[i - 1]; };

  s = line(1);
  next = 2;
  while (true) {
    if (!s.empty() && (s.back() == ':' || s.back() == '.')) break;
    if (next > count) {  // nothing left to complete it
      s.clear();
      next = 1;
      return;
    }
    if (!line(next).empty() && line(next).front() == ':') break;
    if (line(next - 1).size() != 80) s.push_back(' ');
    s += line(next);
    ++next;
  }

  SqueezeBlanks(s);
}

// The sentence of a segment's kept lines cut from its bytes as the walk cuts them: each line up
// to the next CR, the CR and one LF after it passed over, every line past the end of the bytes
// empty.
void JoinKeptSentence(std::string_view kept, int keptCount, ResultSentenceText& out) {
  std::string& s = out.text;
  out.next = 1;
  const int count = std::max(keptCount, 0);
  if (count == 0) {
    s.clear();
    return;
  }
  const std::size_t size = kept.size();
  // Room for the lines and a blank before each line after the first: on the stack for nearly
  // every segment, so that the sentence's own string holds no more than sentences.
  const std::size_t room = size + static_cast<std::size_t>(count);
  char local[4096];
  const bool onStack = room <= sizeof local;
  if (!onStack) s.resize(room);
  char* const to = onStack ? local : s.data();
  const char* const from = kept.data();
  std::size_t at = 0;   // where the next line starts in kept
  std::size_t end = 0;  // of the sentence so far
  // Appends the next line; its size.
  auto append = [&]() -> std::size_t {
    if (at >= size) return 0;  // past the end of the bytes every line is empty
    const std::size_t cr = platform::NextCarriageReturn(kept, at);
    std::memcpy(to + end, from + at, cr - at);
    end += cr - at;
    const std::size_t length = cr - at;
    at = cr + 1;  // the CR, and one LF after it
    if (at < size && from[at] == '\n') ++at;
    return length;
  };

  std::size_t last = append();
  int next = 2;
  while (true) {
    if (end > 0 && (to[end - 1] == ':' || to[end - 1] == '.')) break;
    if (next > count) {  // nothing left to complete it
      s.clear();
      return;
    }
    if (at < size && from[at] == ':') break;  // the next line starts with ":"
    if (last != 80) to[end++] = ' ';
    last = append();
    ++next;
  }
  if (onStack) {
    s.assign(to, end);
  } else {
    s.resize(end);
  }
  out.next = next;
  SqueezeBlanks(s);
}

}  // namespace

ResultSentenceText ResultSentence(std::span<const std::string> lines) {
  ResultSentenceText result;
  JoinResultSentence(lines, result);
  return result;
}
ResultSentenceText ResultSentence(std::span<const std::string_view> lines) {
  ResultSentenceText result;
  JoinResultSentence(lines, result);
  return result;
}
void ResultSentence(std::span<const std::string> lines, ResultSentenceText& out) {
  JoinResultSentence(lines, out);
}
void ResultSentence(std::span<const std::string_view> lines, ResultSentenceText& out) {
  JoinResultSentence(lines, out);
}
void ResultSentence(std::string_view keptBytes, int keptCount, ResultSentenceText& out) {
  JoinKeptSentence(keptBytes, keptCount, out);
}

}  // namespace kav::database
