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

// Indexes are 1-based as in the positions handed in.
char At(std::string_view text, int index) { return text[static_cast<std::size_t>(index - 1)]; }

bool AfterNameFits(Findings& findings, std::string_view text, int end) {
  const int len = static_cast<int>(text.size());
  if (len < end) return true;       // the name ends the text
  if (len < end + 2) return false;  // only one or two characters follow it
  const char c = At(text, end);
  if (c == ',' || c == ')') return true;
  if (c != ' ') return false;
  int nextBlank = 0;
  for (int i = end + 1; i <= len; ++i) {
    if (At(text, i) == ' ') {
      nextBlank = i;
      break;
    }
  }
  if (nextBlank == 0) return false;
  const std::string_view word = text.substr(end, nextBlank - end - 1);
  if (!word.empty() && IsOneOf(word, kWordsAfter)) return true;
  findings.Write({"Found after: '", word, "'"});
  return false;
}

bool BeforeNameFits(Findings& findings, std::string_view text, int position) {
  if (position == 1) return true;
  if (position == 2) return false;
  if (At(text, position - 1) != ' ') return false;
  const char c = At(text, position - 2);
  if (c == ',' || c == '(') return true;
  int previousBlank = 0;
  for (int i = position - 2; i >= 1; --i) {
    if (At(text, i) == ' ') {
      previousBlank = i;
      break;
    }
  }
  if (previousBlank == 0) return false;
  const std::string_view word = text.substr(previousBlank, position - 2 - previousBlank);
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
  const bool after = AfterNameFits(findings, text, position + nameLength);
  const bool before = BeforeNameFits(findings, text, position);
  if (after && before) return true;
  findings.Write({"Not recognized: ", text});
  return false;
}

}  // namespace kav::ratings
