/*
 * Checks the search for the game's window among the titles of the open top-level windows. A
 * pattern list is parsed into alternatives, the search tests the window titles against them, and
 * the finder keeps the table and the handle found between calls. So a search has to come before
 * its result is read, and a later search can reuse the earlier table. The last test covers where
 * the program names in the built-in list come from.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "startup/game_window_finder.h"
#include "support/temp_dir.h"

namespace kav::startup {
namespace {

using ui::TopLevelWindow;

// "|" separates alternatives and "&&" the fragments within one. Fragments not given are left as
// empty strings, so "C" fills one place of three.
TEST(GameWindowFinderTest, ParsesAlternativesAndFragments) {
  const auto table = ParsePatternList("A&&B|C|D&&E&&F&&G");
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].fragments, (std::array<std::string, 3>{"A", "B", ""}));
  EXPECT_EQ(table[1].fragments, (std::array<std::string, 3>{"C", "", ""}));
  // Only the first three fragments of an alternative count.
  EXPECT_EQ(table[2].fragments, (std::array<std::string, 3>{"D", "E", "F"}));
}

// The list offers 121 alternatives and a first fragment of 150 characters. What exceeds a limit is
// cut off and not refused; raising either limit above these numbers needs longer input here.
TEST(GameWindowFinderTest, LimitsTheTable) {
  std::string list(std::string(150, 'x') + "&&y");
  for (int i = 0; i < 120; ++i) list += "|z";
  const auto table = ParsePatternList(list);
  EXPECT_EQ(table.size(), kMaxAlternatives);
  EXPECT_EQ(table[0].fragments[0], std::string(kMaxFragment, 'x'));
}

// The found field counts alternatives that matched, not windows: two windows titled PRINT give 1,
// while one MATCH and one BOOK window give 2. The expected handle is 0 when nothing matched.
// PrintTo makes googletest show the case's name instead of its raw bytes.
struct SearchCase {
  const char* name;
  const char* patterns;
  std::vector<TopLevelWindow> windows;
  ui::WindowHandle expected;
  int found;
  friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class GameWindowSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(GameWindowSearchTest, FindsTheWindow) {
  const SearchCase& c = GetParam();
  GameWindowFinder finder;
  EXPECT_EQ(SearchWindows(finder, c.patterns, c.windows), c.found);
  EXPECT_EQ(FoundWindow(finder), c.expected);
}

const char* const kGamePatterns = "DOSBox&&BOOK|DOSBox&&PRINT|DOSBox&&MATCH";

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameWindowSearchTest,
    ::testing::Values(
        SearchCase{"NoEmulator", kGamePatterns, {{1, "Terminal"}, {2, "Editor - BOOK"}}, 0, 0},
        // The booking program's alternative comes first, whatever the window order.
        SearchCase{"FirstAlternativeWins",
                   kGamePatterns,
                   {{7, "DOSBox 0.74, Program: MATCH"}, {8, "DOSBox 0.74, Program: BOOK"}},
                   8,
                   2},
        SearchCase{"LastEnumeratedKept",
                   kGamePatterns,
                   {{3, "DOSBox - PRINT"}, {4, "DOSBox - PRINT"}, {5, "other"}},
                   4,
                   1},
        // Substring tests: a fragment that is a prefix of another program's name matches it.
        SearchCase{
            "PrefixMatchesLongerName", "DOSBox&&KAV", {{9, "DOSBox Program: KAVMATCH"}}, 9, 1},
        SearchCase{"CaseMatters", kGamePatterns, {{10, "dosbox book"}, {11, "DOSBOX BOOK"}}, 0, 0},
        SearchCase{"EveryFragmentNeeded", "A&&B&&C", {{12, "A B"}, {13, "C B A"}}, 13, 1},
        SearchCase{"EmptyFragmentsIgnored", "&&B", {{14, "xBx"}}, 14, 1},
        SearchCase{"UntitledWindowsSkipped", "&&", {{15, ""}, {16, "anything"}}, 16, 1}),
    [](const auto& test) { return std::string(test.param.name); });

// An empty list means "search again with the patterns already held", which is why window 6 is
// found by the first call's patterns.
TEST(GameWindowFinderTest, EmptyListKeepsTheTableButSearchesAfresh) {
  GameWindowFinder finder;
  EXPECT_EQ(SearchWindows(finder, "DOSBox&&BOOK", {{5, "DOSBox BOOK"}}), 1);
  EXPECT_EQ(SearchWindows(finder, "", {{6, "DOSBox BOOK"}}), 1);
  EXPECT_EQ(FoundWindow(finder), 6u);
  // The window is gone: the old handle is not kept.
  EXPECT_EQ(SearchWindows(finder, "", {}), 0);
  EXPECT_EQ(FoundWindow(finder), 0u);
}

TEST(GameWindowFinderTest, ProgramNamesComeFromTheSettingOrTheFile) {
  kav::testing::TempDir dir;
  platform::FileSystem fs(dir.Path());
  // A value inherited from the environment would override the defaults expected next.
  unsetenv("KAV_GAME_PROGRAMS");
  EXPECT_EQ(BuiltInPatternList(ReadGameProgramNames(fs)),
            "DOSBox&&KAVBOOK|DOSBox&&KAVPRINT|DOSBox&&KAVMATCH");

  // Each line's position decides which program it names. The blank second line leaves KAVPRINT at
  // its default while the third still replaces KAVMATCH.
  dir.Write("gameprograms.cfg", "BOOKER\r\n\r\nRING\r\n");
  EXPECT_EQ(BuiltInPatternList(ReadGameProgramNames(fs)),
            "DOSBox&&BOOKER|DOSBox&&KAVPRINT|DOSBox&&RING");

  // The file is still there, so this also shows that the setting wins over it. Blanks around the
  // commas are dropped.
  setenv("KAV_GAME_PROGRAMS", "B1, P1 ,M1", 1);
  EXPECT_EQ(BuiltInPatternList(ReadGameProgramNames(fs)), "DOSBox&&B1|DOSBox&&P1|DOSBox&&M1");
  // The environment belongs to the whole process, so a value left set would reach tests that run
  // later in it.
  unsetenv("KAV_GAME_PROGRAMS");
}

}  // namespace
}  // namespace kav::startup
