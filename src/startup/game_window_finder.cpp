// The game window finder.
#include "startup/game_window_finder.h"

#include <cstdlib>

namespace kav::startup {

namespace {

// Finds the emulator window that shows one of the game's programs. The program names come from the
// environment, a file or the built-in set; they are turned into a pattern list, which is parsed
// into alternatives and matched against the titles of the desktop's windows. The finder's table
// carries the result from SearchWindows to FoundWindow, so the search has to come first.
constexpr std::string_view kEmulator = "DOSBox";
constexpr const char* kProgramsVariable = "KAV_GAME_PROGRAMS";
constexpr std::string_view kProgramsFile = "gameprograms.cfg";
// The game's booking, printing and match programs as DOSBox names them in its title.
const GameProgramNames kBuiltInPrograms{{"KAVBOOK", "KAVPRINT", "KAVMATCH"}};

// Gives one part more than there are separators, so an empty text gives one empty part. The parts
// are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

// Stripping the carriage return as well lets a names file with Windows line ends work after a
// split at line feeds.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Empty fragments are skipped, so an alternative made only of empty ones matches every window it
// is tried on.
bool Matches(const WindowAlternative& alternative, const std::string& title) {
  for (const std::string& fragment : alternative.fragments)
    if (!fragment.empty() && title.find(fragment) == std::string::npos) return false;
  return true;
}

// Names go by position: ",MYPRINT" keeps KAVBOOK, replaces KAVPRINT by MYPRINT and leaves the
// third as it was. Names beyond the third are ignored.
void TakeNames(GameProgramNames& names, const std::vector<std::string_view>& given) {
  for (std::size_t i = 0; i < names.programs.size() && i < given.size(); ++i) {
    const std::string_view name = Trimmed(given[i]);
    if (!name.empty()) names.programs[i] = std::string(name);
  }
}

}  // namespace

std::vector<WindowAlternative> ParsePatternList(std::string_view patternList) {
  std::vector<WindowAlternative> table;
  for (std::string_view text : Split(patternList, "|")) {
    if (table.size() == kMaxAlternatives) break;
    WindowAlternative alternative;
    const std::vector<std::string_view> parts = Split(text, "&&");
    // Fragments after the third are dropped, and longer ones are cut to the limit.
    for (std::size_t i = 0; i < alternative.fragments.size() && i < parts.size(); ++i)
      alternative.fragments[i] = std::string(parts[i].substr(0, kMaxFragment));
    table.push_back(std::move(alternative));
  }
  return table;
}

int SearchWindows(GameWindowFinder& finder, std::string_view patternList,
                  const std::vector<ui::TopLevelWindow>& windows) {
  if (!patternList.empty()) finder.alternatives = ParsePatternList(patternList);
  // A window found by an earlier search may be gone: every search starts afresh.
  for (WindowAlternative& alternative : finder.alternatives) alternative.window = 0;
  for (const ui::TopLevelWindow& window : windows) {
    if (window.title.empty()) continue;
    // There is no early exit: one window may serve several alternatives, and a later match
    // replaces an earlier one.
    for (WindowAlternative& alternative : finder.alternatives)
      if (Matches(alternative, window.title)) alternative.window = window.handle;
  }
  int found = 0;
  for (const WindowAlternative& alternative : finder.alternatives)
    if (alternative.window) ++found;
  return found;
}

ui::WindowHandle FoundWindow(const GameWindowFinder& finder) {
  for (const WindowAlternative& alternative : finder.alternatives)
    if (alternative.window) return alternative.window;
  return 0;
}

GameProgramNames ReadGameProgramNames(platform::FileSystem& fs) {
  GameProgramNames names = kBuiltInPrograms;
  // A variable set to an empty text counts as unset. Otherwise the file is not read at all, even
  // if the variable gives only one name.
  if (const char* setting = std::getenv(kProgramsVariable); setting && *setting) {
    TakeNames(names, Split(setting, ","));
    return names;
  }
  std::string bytes;
  if (fs.ReadAll(kProgramsFile, bytes)) TakeNames(names, Split(bytes, "\n"));
  return names;
}

std::string BuiltInPatternList(const GameProgramNames& names) {
  std::string list;
  for (const std::string& program : names.programs) {
    if (!list.empty()) list += "|";
    list += std::string(kEmulator) + "&&" + program;
  }
  return list;
}

ui::WindowHandle FindGameWindow(ui::Ui& ui, platform::FileSystem& fs) {
  GameWindowFinder finder;
  // The finder is new and its table empty, so the search relies on the list built here; the three
  // program names always make it non-empty.
  SearchWindows(finder, BuiltInPatternList(ReadGameProgramNames(fs)), ui.TopLevelWindows());
  return FoundWindow(finder);
}

}  // namespace kav::startup
