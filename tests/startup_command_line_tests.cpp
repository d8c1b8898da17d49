#include <gtest/gtest.h>

#include "startup/command_line.h"

namespace kav::startup {
namespace {

TEST(SplitCommandLine, TakesTheFirstTwoBlankSeparatedTokens) {
  struct Case {
    std::string text, host, folder;
  };
  const std::vector<Case> cases = {
      {".\\plugins KAVRNKLT 1", ".\\plugins", "KAVRNKLT"},
      {".\\plugins KAVRNKLT", ".\\plugins", "KAVRNKLT"},  // no third token
      {"alone", ".", "."},                                // no space at all
      {"", ".", "."},
      {"a b c d", "a", "b"},
      {"a  b", "a", ""},  // the second token ends at the second space
      {" a b", "", "a"},  // a leading blank cuts an empty first token
      {"C:\\My Games\\KAV x 1", "C:\\My", "Games\\KAV"},  // a path with a space is cut there
  };
  for (const auto& c : cases) {
    const CommandLine line = SplitCommandLine(c.text);
    EXPECT_EQ(line.hostPluginPath, c.host) << c.text;
    EXPECT_EQ(line.pluginDataFolder, c.folder) << c.text;
  }
}

TEST(ToolChoice, TheDataFolderNamesTheToolInAnyLetterCase) {
  using database::PluginMode;
  struct Case {
    std::string folder;
    PluginMode mode;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"KAVRNKLT", PluginMode::Ranklet, "KAV Ranklet 1.98"},
      {"..\\plugins\\kavrnklt", PluginMode::Ranklet, "KAV Ranklet 1.98"},
      {"KAVCHRNX", PluginMode::Chronix, "KAV Chronix 1.5"},
      {"kavchrnx", PluginMode::Chronix, "KAV Chronix 1.5"},
      {"KAVCHRNX_KAVRNKLT", PluginMode::Ranklet, "KAV Ranklet 1.98"},  // both: the Ranklet
      {"OTHER", PluginMode::Chronix, "KAV Plugin Library"},            // neither: the Chronix
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseTool(c.folder), c.mode) << c.folder;
    EXPECT_EQ(ToolTitleFor(c.folder), c.title) << c.folder;
  }
}

TEST(FormatVersion, DropsTrailingZeros) {
  EXPECT_EQ(FormatVersion(198), "1.98");
  EXPECT_EQ(FormatVersion(150), "1.5");
  EXPECT_EQ(FormatVersion(200), "2");
  EXPECT_EQ(FormatVersion(105), "1.05");
}

}  // namespace
}  // namespace kav::startup
