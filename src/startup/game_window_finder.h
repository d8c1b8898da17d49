// The game window finder: the emulator window that shows one of the game's programs, found by
// fragments of its title, becomes the owner of the tool's window.
//
// A pattern list holds alternatives separated by "|", each of one to three title fragments
// separated by "&&". A window matches an alternative when its title contains each non-empty
// fragment (case-sensitive substring tests). Every window is looked at, so an alternative keeps
// the last window enumerated that matches it; the result is the window of the first alternative,
// in list order, that found one.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "ui/ui.h"

namespace kav::startup {

struct WindowAlternative {
  std::array<std::string, 3> fragments;  // missing fragments are empty
  ui::WindowHandle window = 0;           // found by the last search, 0: none
};

// The alternative table (at most 100 alternatives; fragments of at most 99 characters).
struct GameWindowFinder {
  std::vector<WindowAlternative> alternatives;
};

inline constexpr std::size_t kMaxAlternatives = 100;
inline constexpr std::size_t kMaxFragment = 99;

// The table of a pattern list text.
std::vector<WindowAlternative> ParsePatternList(std::string_view patternList);
// Fills the table from the pattern list (an empty text keeps the current table), then looks at
// every window with a title and stores, for each alternative, the last one that matches. Returns
// the number of alternatives that found a window.
int SearchWindows(GameWindowFinder& finder, std::string_view patternList,
                  const std::vector<ui::TopLevelWindow>& windows);
// The window of the first alternative that found one, 0 when none did.
ui::WindowHandle FoundWindow(const GameWindowFinder& finder);

// The names of the game's booking, printing and match programs as the emulator shows them in
// its window title.
struct GameProgramNames {
  std::array<std::string, 3> programs;
};
// Where the names come from: KAV_GAME_PROGRAMS ("BOOKING,PRINTING,MATCH") when set, else the
// file gameprograms.cfg in the working folder (one name per line), else the built-in names.
// Names left empty by either keep their built-in value.
GameProgramNames ReadGameProgramNames(platform::FileSystem& fs);
// "DOSBox&&<booking>|DOSBox&&<printing>|DOSBox&&<match>".
std::string BuiltInPatternList(const GameProgramNames& names);

// Start-up's step: the game's window among the desktop's windows, 0 when it is not running.
ui::WindowHandle FindGameWindow(ui::Ui& ui, platform::FileSystem& fs);

}  // namespace kav::startup
