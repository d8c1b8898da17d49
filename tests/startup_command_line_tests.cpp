/*
 * Checks the pure text steps that turn the program's arguments into a run: picking out options and
 * the script file, cutting the remaining line into a host path and a data folder, and choosing the
 * tool and its title from that folder. Most tests walk a table of inputs with expected results,
 * and the failure text carries the input so that a broken row can be told from the others. Nothing
 * here starts the program or touches a file, and no test depends on another.
 */
#include <gtest/gtest.h>

#include "startup/command_line.h"
#include "startup/options.h"

namespace kav::startup {
namespace {

TEST(SplitCommandLine, TakesTheFirstTwoBlankSeparatedTokens) {
  // Input line and the two tokens expected from it. When the line has no space, both fields come
  // back as "." and the lone word is dropped, as the row "alone" shows.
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

// The tool's name is found anywhere in the folder text, so a path in front of it does no harm.
// Mode and title are separate lookups with different fallbacks: for "OTHER" the mode is Chronix,
// while the title is the general library one and not that of Chronix.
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

// Versions are whole numbers in hundredths. 150 loses one zero and becomes 1.5, 200 loses both and
// the point as well, but the zero inside 105 must stay, or 1.05 would read as 1.5.
TEST(FormatVersion, DropsTrailingZeros) {
  EXPECT_EQ(FormatVersion(198), "1.98");
  EXPECT_EQ(FormatVersion(150), "1.5");
  EXPECT_EQ(FormatVersion(200), "2");
  EXPECT_EQ(FormatVersion(105), "1.05");
}

TEST(ReadOptions, HelpAndVersionAnywhereUnknownOptionsAndTheScript) {
  using Action = Options::Action;
  // One argument list with its outcome. The script and words fields are compared for Run rows and
  // the error field for Error rows, so their empty values in other rows claim nothing about the
  // result.
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string script;              // the script file, when one is given
    std::vector<std::string> words;  // for Action::Run
    std::string error;               // a part of the error text
  };
  // The rows fix a precedence: help beats version, and both beat an error. The argument after
  // "--script" is its file, but "--help" there still asks for help and "--" does not count as a
  // file name, while a single "-" does.
  const std::vector<Case> cases = {
      {{".\\plugins", "KAVRNKLT", "1"}, Action::Run, "", {".\\plugins", "KAVRNKLT", "1"}, ""},
      {{"--script", "s.txt", "a", "KAVRNKLT"}, Action::Run, "s.txt", {"a", "KAVRNKLT"}, ""},
      {{"a", "--script=-", "KAVCHRNX"}, Action::Run, "-", {"a", "KAVCHRNX"}, ""},
      {{"--script", "-", "a", "b"}, Action::Run, "-", {"a", "b"}, ""},
      {{"a", "KAVRNKLT", "--help"}, Action::Help, "", {}, ""},
      {{"--foo", "--version"}, Action::Version, "", {}, ""},  // they win over errors
      {{"--version", "--help"}, Action::Help, "", {}, ""},
      {{"a", "--foo", "b"}, Action::Error, "", {}, "unknown option --foo"},
      {{"--Script", "x"}, Action::Error, "", {}, "unknown option --Script"},
      {{"--script"}, Action::Error, "", {}, "--script needs"},
      {{"--script", "--help"}, Action::Help, "", {}, ""},
      {{"--script", "--", "a"}, Action::Error, "", {}, "--script needs"},
      {{"--script", "a", "--script", "b"}, Action::Error, "", {}, "twice"},
      {{"--", "--help", "-x"}, Action::Run, "", {"--help", "-x"}, ""},  // after "--": words
      {{"-x", "KAVRNKLT"}, Action::Run, "", {"-x", "KAVRNKLT"}, ""},    // one dash: a word
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Options o = ReadOptions(c.args);
    EXPECT_EQ(o.action, c.action);
    if (c.action == Action::Run) {
      // A Run row with an empty script text also expects haveScript to be false, so a caller can
      // tell that no script was given without looking at the file name.
      EXPECT_EQ(o.haveScript, !c.script.empty());
      EXPECT_EQ(o.scriptFile, c.script);
      EXPECT_EQ(o.words, c.words);
    }
    if (c.action == Action::Error) {
      EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
    }
  }
}

// A command's own options are its words; before a command's name they are still unknown.
TEST(ReadOptions, ACommandKeepsItsOwnOptions) {
  const HelpEntry commands[] = {{"export GAME", "x"}, {"site", "y"}};
  const std::vector<std::string> args = {"export", "--out", "x", "--help"};
  // Help is honoured even behind a command's name and its own options; otherwise "export --out x
  // --help" would run the command.
  EXPECT_EQ(ReadOptions(args, commands).action, Options::Action::Help);
  // The script option stands before the command and is taken out, while "--out=x" behind "site"
  // passes through unread as a word.
  const std::vector<std::string> own = {"--script", "s", "site", "--out=x", "g"};
  const Options o = ReadOptions(own, commands);
  EXPECT_EQ(o.action, Options::Action::Run);
  EXPECT_EQ(o.words, (std::vector<std::string>{"site", "--out=x", "g"}));
  EXPECT_EQ(o.scriptFile, "s");
  const std::vector<std::string> before = {"--out", "site"};
  EXPECT_EQ(ReadOptions(before, commands).action, Options::Action::Error);
  // Only a command in first place lets later options through. Here the first word is "game", so
  // "site" is an ordinary word and "--out" stays unknown.
  const std::vector<std::string> notFirst = {"game", "site", "--out"};
  EXPECT_EQ(ReadOptions(notFirst, commands).action, Options::Action::Error);
}

// Commands added to the table appear in the help text beside the options, lined up.
TEST(HelpText, ListsTheCommandsAndEveryOption) {
  const std::string plain = HelpText({});
  EXPECT_EQ(plain.find("Commands:"), std::string::npos);
  // The search text includes the line break, the two-blank indent and a blank after the usage, so
  // a mere mention of an option inside another description does not satisfy it.
  for (const HelpEntry& option : kOptionHelp)
    EXPECT_NE(plain.find("\n  " + std::string(option.usage) + " "), std::string::npos)
        << option.usage;
  // The second line of a description must be indented to the column where the first one starts: 2
  // blanks, 9 characters of "demo GAME" and 2 more blanks make 13.
  const HelpEntry commands[] = {{"demo GAME", "does one thing\nover two lines"}};
  const std::string text = HelpText(commands);
  EXPECT_NE(text.find("kavplugin COMMAND"), std::string::npos);
  EXPECT_NE(text.find("Commands:\n  demo GAME  does one thing\n             over two lines\n"),
            std::string::npos)
      << text;
  // Measures each line that ends in a line break: "ab\ncde\n" would give 2, then 3, and keep 3.
  // Text after the last line break is not measured.
  std::size_t longest = 0, start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    longest = std::max(longest, end - start);
  EXPECT_LE(longest, 79u);  // a terminal's width
}

}  // namespace
}  // namespace kav::startup
