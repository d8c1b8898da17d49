// What the Ranklet's edit boxes and prompts hand back, read as typed text.
#include "ranklet/text_input.h"

#include "platform/text_reader.h"

namespace kav::ranklet {

namespace {

// Compares the characters directly, so the locale has no say and a char with a negative value is
// simply no digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string StripBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Empty or all-blank text ends here; substr would throw if it were given npos as its start.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  // For "  ab " first is 2 and last is 3, so two characters are kept. Only spaces count as blanks;
  // a tab stays.
  return std::string(text.substr(first, last - first + 1));
}

std::int32_t LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digitsStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  // Digits on either side of the point are enough: "5." and ".5" are numbers, while "-" and "."
  // alone give 0.
  bool anyDigit = i > digitsStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    anyDigit = anyDigit || i > fractionStart;
  }
  if (!anyDigit) return 0;
  // The slice starts at the sign and leaves out the blanks before it and whatever follows the
  // number: " -12.3.4" hands over "-12.3".
  return platform::RoundToInt32(platform::ParseDecimal(text.substr(start, i - start)));
}

std::string UnsavableNameMessage(std::string_view name) {
  // Finds the earliest of the three characters, so a name with "\r\n" in it is reported for its
  // carriage return.
  const auto at = name.find_first_of("|\r\n");
  if (at == std::string_view::npos) return {};
  const char* what = name[at] == '|'    ? "the character \"|\""
                     : name[at] == '\r' ? "a line break (carriage return)"
                                        : "a line break (line feed)";
  return std::string("This name holds ") + what +
         ", which the saved files cannot hold in a name. Please choose another name.";
}

}  // namespace kav::ranklet
