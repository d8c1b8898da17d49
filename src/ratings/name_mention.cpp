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
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Indexes are 1-based as in the positions handed in.
char At(std::string_view text, int index) { return text[static_cast<std::size_t>(index - 1)]; }

bool AfterNameFits(platform::FileSystem& fs, std::string_view text, int end) {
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
  if (IsOneOf(word, kWordsAfter)) return true;
  fs.AppendLogLine("Found after: '" + std::string(word) + "'", "log2.txt");
  return false;
}

bool BeforeNameFits(platform::FileSystem& fs, std::string_view text, int position) {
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
  if (IsOneOf(word, kWordsBefore)) return true;
  fs.AppendLogLine("Found before: " + std::string(word), "log2.txt");
  return false;
}

}  // namespace

bool VerifyNameMention(platform::FileSystem& fs, std::string_view text, int nameLength,
                       int position) {
  if (position < 1 || nameLength < 0 ||
      static_cast<std::size_t>(position - 1) + nameLength > text.size()) {
    return false;  // not a place inside the text
  }
  const bool after = AfterNameFits(fs, text, position + nameLength);
  const bool before = BeforeNameFits(fs, text, position);
  if (after && before) return true;
  fs.AppendLogLine("Not recognized: " + std::string(text), "log2.txt");
  return false;
}

}  // namespace kav::ratings
