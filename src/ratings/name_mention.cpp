// Whether a name found in a result sentence really names a participant there.
#include "ratings/name_mention.h"

#include <algorithm>
#include <array>
#include <string>

namespace kav::ratings {

namespace {

// The words that may follow a participant's name, and those that may precede it.
constexpr std::array<std::string_view, 16> kWordsAfter = {
    "defeated", "and",  "after", "by", "made", "pinned", "submit",  "when",
    "with",     "drew", "won",   "in", "via",  "passed", "battled", "beat"};
constexpr std::array<std::string_view, 7> kWordsBefore = {"pinned", "defeated", "made", "and",
                                                          "drew",   "beat",     "when"};

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  // Most words are none of these: their size and first letter tell nearly all of them apart.
  for (std::string_view w : words) {
    if (w.size() == word.size() && w[0] == word[0] && w == word) return true;
  }
  return false;
}

// The findings of a sentence's judgement, written to log2.txt.
class Findings {
 public:
  Findings(platform::FileSystem& fs, platform::FileSystem::LogHandle& log) : fs_(fs), log_(log) {}
  void Write(std::initializer_list<std::string_view> pieces) {
    if (log_ == nullptr) log_ = fs_.Log("log2.txt");
    fs_.AppendLogLinePieces(log_, pieces);
  }

 private:
  platform::FileSystem& fs_;
  platform::FileSystem::LogHandle& log_;
};

// at: the index just after the name (0-based).
bool AfterNameFits(Findings& findings, std::string_view text, std::size_t at) {
  const std::size_t size = text.size();
  if (at >= size) return true;      // the name ends the text
  if (size - at < 3) return false;  // only one or two characters follow it
  const char c = text[at];
  if (c == ',' || c == ')') return true;
  if (c != ' ') return false;
  const char* const begin = text.data() + at + 1;
  const char* const end = text.data() + size;
  const char* blank = begin;
  while (blank != end && *blank != ' ') ++blank;
  if (blank == end) return false;
  const std::string_view word(begin, static_cast<std::size_t>(blank - begin));
  if (!word.empty() && IsOneOf(word, kWordsAfter)) return true;
  findings.Write({"Found after: '", word, "'"});
  return false;
}

// at: the index of the name's first character (0-based).
bool BeforeNameFits(Findings& findings, std::string_view text, std::size_t at) {
  if (at == 0) return true;
  if (at == 1) return false;
  if (text[at - 1] != ' ') return false;
  const char c = text[at - 2];
  if (c == ',' || c == '(') return true;
  // The word ends at the blank before the name and starts after the blank before it.
  const char* const data = text.data();
  std::size_t blank = at - 2;
  while (data[blank] != ' ') {
    if (blank == 0) return false;
    --blank;
  }
  const std::string_view word(data + blank + 1, at - 2 - blank);
  if (!word.empty() && IsOneOf(word, kWordsBefore)) return true;
  findings.Write({"Found before: ", word});
  return false;
}

}  // namespace

bool VerifyNameMention(platform::FileSystem& fs, std::string_view text, int nameLength,
                       int position) {
  platform::FileSystem::LogHandle log2 = nullptr;
  return VerifyNameMention(fs, log2, text, nameLength, position);
}

bool VerifyNameMention(platform::FileSystem& fs, platform::FileSystem::LogHandle& log2,
                       std::string_view text, int nameLength, int position) {
  if (position < 1 || nameLength < 0 ||
      static_cast<std::size_t>(position - 1) + nameLength > text.size()) {
    return false;  // not a place inside the text
  }
  Findings findings(fs, log2);
  const auto at = static_cast<std::size_t>(position - 1);
  const bool after = AfterNameFits(findings, text, at + static_cast<std::size_t>(nameLength));
  const bool before = BeforeNameFits(findings, text, at);
  if (after && before) return true;
  findings.Write({"Not recognized: ", text});
  return false;
}

}  // namespace kav::ratings
