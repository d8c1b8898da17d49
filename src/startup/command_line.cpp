// The host's argument text and what start-up takes from it.
#include "startup/command_line.h"

namespace kav::startup {

namespace {

// Cuts the host's argument text at its first two spaces and derives the tool, its caption and its
// version text from the second piece. ChooseTool and ToolTitleFor both search an upper-cased copy
// of the folder for the ids, the Ranklet's first. They part only when neither id occurs:
// ChooseTool still picks the Chronix, while ToolTitleFor gives the library's title.
std::string TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

}  // namespace

CommandLine SplitCommandLine(std::string_view text) {
  const auto first = text.find(' ');
  if (first == std::string_view::npos) return {".", "."};
  CommandLine line;
  line.hostPluginPath = TrimBlanks(text.substr(0, first));
  const auto second = text.find(' ', first + 1);
  // For "A B 1" the spaces are at 1 and 3, so 3 - 1 - 1 = 1 character, "B", is taken; two spaces
  // in a row leave this token empty.
  line.pluginDataFolder = TrimBlanks(text.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
  return line;
}

database::PluginMode ChooseTool(std::string_view pluginDataFolder) {
  return Upper(pluginDataFolder).find(kRankletId) != std::string::npos
             ? database::PluginMode::Ranklet
             : database::PluginMode::Chronix;
}

std::string FormatVersion(int hundredths) {
  std::string text = std::to_string(hundredths / 100);
  const int fraction = hundredths % 100;
  if (fraction != 0) {
    text += '.';
    // The tens digit is written even when it is 0, so 105 gives "1.05" and not "1.5".
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

std::string ToolTitleFor(std::string_view pluginDataFolder) {
  const std::string upper = Upper(pluginDataFolder);
  if (upper.find(kRankletId) != std::string::npos)
    return "KAV Ranklet " + FormatVersion(kRankletVersion);
  if (upper.find(kChronixId) != std::string::npos)
    return "KAV Chronix " + FormatVersion(kChronixVersion);
  return std::string(kLibraryTitle);
}

}  // namespace kav::startup
