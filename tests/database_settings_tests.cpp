#include <gtest/gtest.h>

#include "database/settings_reader.h"
#include "support/temp_dir.h"

namespace kav::database {
namespace {

using testing::TempDir;

std::string Scrambled(std::string_view text) {
  return ScrambleLine(text, ScrambleDirection::Scramble);
}

TEST(ScrambleLine, EveryByteValueRoundTripsAtEveryPositionAndLength) {
  for (std::size_t length = 1; length <= 12; ++length) {
    for (int value = 0; value < 256; ++value) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string plain(length, 'k');
        plain[at] = static_cast<char>(value);
        if (plain[0] == '_') continue;  // already in the scrambled form
        const std::string s = Scrambled(plain);
        ASSERT_EQ(s.size(), plain.size() + 1);
        ASSERT_EQ(s[0], '_');
        ASSERT_EQ(ScrambleLine(s, ScrambleDirection::Unscramble), plain);
      }
    }
  }
}

TEST(ScrambleLine, ShiftsDependOnPositionAndLengthAndKeepLinesReadable) {
  // The same letter shifts differently along a line, and the same text differently in lines of
  // other lengths.
  const std::string a = Scrambled("aaaaaaa");
  EXPECT_NE(a[1], a[2]);
  EXPECT_NE(Scrambled("ab")[1], Scrambled("abc")[1]);
  // Printable text never becomes a line end or the end-of-file byte.
  for (int c = 32; c < 256; ++c) {
    const std::string s = Scrambled(std::string(9, static_cast<char>(c)) + "x");
    for (char b : s) {
      EXPECT_NE(b, '\r');
      EXPECT_NE(b, '\n');
      EXPECT_NE(b, 26);
    }
  }
}

TEST(ScrambleLine, TextsAlreadyInTheWantedFormComeBackUnchanged) {
  EXPECT_EQ(Scrambled("_abc"), "_abc");
  EXPECT_EQ(ScrambleLine("abc", ScrambleDirection::Unscramble), "abc");
  EXPECT_EQ(Scrambled(""), "_");
  EXPECT_EQ(ScrambleLine("_", ScrambleDirection::Unscramble), "");
}

TEST(ReadSetting, KeysValuesAndScrambledLines) {
  TempDir dir;
  dir.Write("kav.cnf",
            "[Section]\r\n"
            "AddPointsForWin=700\r\n"
            "Blank =1\r\n"
            "  Indented=  5  \r\n"
            "  " +
                Scrambled("Hidden=42") + "\r\n" +  // a blank before "_": not unscrambled
                Scrambled("Hidden=43") + "\r\n" + Scrambled("  Padded=yes  ") +
                "\r\n"
                "AddPointsForWin=900\r\n"
                "Empty=\r\n");
  platform::FileSystem fs(dir.Path());
  struct Case {
    std::string key, value;
  };
  const std::vector<Case> cases = {
      {"addpointsforwin", "700"},                 // any case; the first matching line wins
      {"ADDPOINTSFORWIN", "700"}, {"Blank", ""},  // a blank before "=": not the key
      {"indented", "  5"},  // leading blanks of the line go, those after "=" stay
      {"Hidden", "43"},           {"padded", "yes"}, {"Empty", ""}, {"Missing", ""}, {"Add", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadSetting(fs, "kav.cnf", c.key), c.value) << c.key;
  EXPECT_EQ(ReadSettings(fs, "kav.cnf", {"hidden", "missing", "addPointsForWin"}),
            (std::vector<std::string>{"43", "", "700"}));
}

TEST(ReadSetting, AMissingFileIsCreatedEmpty) {
  TempDir dir;
  platform::FileSystem fs(dir.Path() / "game");
  dir.Write("game/.keep", "");
  EXPECT_EQ(ReadSetting(fs, "..\\kav.cnf", "WinningStreakImportance"), "");
  EXPECT_TRUE(dir.Exists("kav.cnf"));
  EXPECT_EQ(dir.Read("kav.cnf"), "");
}

}  // namespace
}  // namespace kav::database
