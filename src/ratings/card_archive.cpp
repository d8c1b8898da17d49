#include "ratings/card_archive.h"

#include <algorithm>
#include <string>

namespace kav::ratings {

std::string CardFileNumberText(int fileNumber) {
  std::string digits = std::to_string(fileNumber);
  if (fileNumber >= 0 && fileNumber < 10) return "00" + digits;
  if (fileNumber >= 10 && fileNumber < 100) return "0" + digits;
  return digits;
}

std::string CardFileName(int cardNumber) {
  return "cardra." + CardFileNumberText((cardNumber - 1) / kCardsPerFile + 1);
}

bool IsNoteLine(std::string_view line) {
  if (line.empty() || line.front() != '(') return false;
  const auto close = line.find(')', 1);
  if (close == std::string_view::npos || close != line.size() - 1) return false;
  return line.find(" won ") != std::string_view::npos ||
         line.find(" retained ") != std::string_view::npos;
}

void ReadSegment(platform::TextReader& file, CardSegment& segment) {
  segment.position = file.Position();
  segment.lineCount = file.ReadInt();
  segment.header.assign(file.ReadLineView());
  segment.keptCount = std::clamp(segment.lineCount, 0, kMaxKeptLines);
  segment.bye = false;
  if (segment.lines_.size() < static_cast<std::size_t>(segment.keptCount) + 1)
    segment.lines_.resize(segment.keptCount + 1);

  int lastEmpty = 0;
  int firstNote = 0;
  for (int i = 1; i <= segment.keptCount; ++i) {
    std::string& line = segment.lines_[i];
    line.assign(file.ReadLineView());  // reuses the slot's buffer
    if (line.find("[BYE]") != std::string::npos) segment.bye = true;
    if (line.empty()) lastEmpty = i;
    if (i >= 2 && firstNote == 0 && IsNoteLine(line)) firstNote = i;
  }
  // Lines beyond the kept ones are still read, so that the next segment starts where it should.
  if (segment.lineCount > kMaxKeptLines) file.SkipLines(segment.lineCount - kMaxKeptLines);

  if (firstNote > 0) {
    segment.noteBoundary = firstNote - 1;
  } else if (lastEmpty > 0) {
    segment.noteBoundary = lastEmpty - 1;
  } else {
    segment.noteBoundary = 0;
  }
}

namespace {

// The highest number of the card files in the working folder ("cardra.001" ... as
// CardFileNumberText writes them), 0 when there is none.
std::int64_t LastCardFileNumber(platform::FileSystem& fs) {
  constexpr std::string_view kPrefix = "cardra.";
  std::int64_t last = 0;
  for (const std::string& name : fs.List("cardra.*")) {
    const std::string_view digits = std::string_view(name).substr(kPrefix.size());
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const int number = std::stoi(std::string(digits));
    if (CardFileNumberText(number) == digits) last = std::max<std::int64_t>(last, number);
  }
  return last;
}

}  // namespace

CardArchiveReader::CardArchiveReader(platform::FileSystem& fs) : fs_(fs) {
  platform::TextReader inf = fs_.OpenText("card.inf");
  cardCount_ = std::max(0, inf.ReadInt());
  // Cards after the last card file present can hold no segments. A card.inf announcing far
  // more cards than the files hold (up to 2^31 - 1) must not keep the walk going for hours.
  walkEnd_ =
      static_cast<int>(std::min<std::int64_t>(cardCount_, LastCardFileNumber(fs_) * kCardsPerFile));
}

bool CardArchiveReader::NextCard() {
  while (NextSegment() != nullptr) {
  }
  if (card_ >= walkEnd_) return false;
  ++card_;
  if ((card_ - 1) % kCardsPerFile == 0) {
    fileName_ = CardFileName(card_);
    file_ = fs_.OpenText(fileName_);  // a missing file reads as empty: no segments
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

std::optional<CardSegment> ReadSegmentAt(platform::FileSystem& fs, std::string_view fileName,
                                         std::uint64_t position) {
  platform::TextReader file = fs.OpenText(fileName);
  if (!file.IsOpen()) return std::nullopt;
  file.Seek(position);
  CardSegment segment;
  segment.fileName = std::string(fileName);
  ReadSegment(file, segment);
  return segment;
}

ResultSentenceText ResultSentence(std::span<const std::string> lines) {
  const int count = static_cast<int>(lines.size());
  if (count == 0) return {"", 1};
  auto line = [&](int i) -> const std::string& { return lines[i - 1]; };

  ResultSentenceText result{line(1), 2};
  std::string& s = result.text;
  int& next = result.next;
  while (true) {
    if (!s.empty() && (s.back() == ':' || s.back() == '.')) break;
    if (next > count) return {"", 1};  // nothing left to complete it
    if (!line(next).empty() && line(next).front() == ':') break;
    if (line(next - 1).size() != 80) s.push_back(' ');
    s += line(next);
    ++next;
  }

  // Runs of blanks become one blank.
  auto at = s.find("  ");
  if (at != std::string::npos) {
    std::size_t out = at + 1;
    for (std::size_t in = at + 1; in < s.size(); ++in) {
      if (s[in] == ' ' && s[out - 1] == ' ') continue;
      s[out++] = s[in];
    }
    s.resize(out);
  }
  return result;
}

}  // namespace kav::ratings
