/*
 * Checks how history names become file names and back, how names that share a file are recognised,
 * and that the logs of awkward names land inside the history folder. It also pins the plain text
 * search and the ordinal words. The name tests check the mapping in both directions, so a change
 * to the escaping has to be made in FileSafeName, NameFromFileSafe and the lowered hash together.
 */
#include <gtest/gtest.h>

#include <string>

#include "history/file_safe_name.h"
#include "history/history_files.h"
#include "history/ordinal_text.h"
#include "history/text_pieces.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace kav::history {
namespace {

TEST(FileSafeName, KeepsPlainNamesAndTurnsDoubleQuotesIntoTwoApostrophes) {
  const struct {
    std::string name, file;
  } cases[] = {
      {"John Smith", "John Smith"},
      {"D'Angelo", "D'Angelo"},
      {"\"Hacksaw\" Jim", "''Hacksaw'' Jim"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileSafeName(c.name), c.file) << c.name;
    EXPECT_EQ(NameFromFileSafe(c.file), c.name) << c.file;
  }
}

TEST(FileSafeName, NamesThatWouldLeaveTheFolderOrMisbehaveStayOneFileName) {
  // Two apostrophes already in a name, as in It''s, must not come back as a double quote, and a
  // percent sign in %41 must not be read back as an escape.
  const std::string names[] = {
      "..\\..\\boot",
      "../etc/passwd",
      "C:\\x",
      "C:x",
      ".",
      "..",
      "...",
      "CON",
      "nul",
      "Com1.x",
      "a\tb\rc\x01",
      "A|B*C?<D>",
      "100%",
      "%41",
      "It''s",
      "'\"'",
      "\"'",
      "''",
      "'",
      "x\"\"y",
      "\x7f\xe9t\xe9",
      "a:b",
      "LPT9 ",
      "trailing.",
  };
  for (const std::string& name : names) {
    const std::string file = FileSafeName(name);
    EXPECT_EQ(NameFromFileSafe(file), name) << file;
    EXPECT_EQ(file.find_first_of("\\/:*?<>|\"", 0), std::string::npos) << file;
    for (unsigned char c : file) EXPECT_GE(c, 32) << file;
    EXPECT_NE(file, ".");
    EXPECT_NE(file, "..");
  }
  // One escaped character is enough: C has the code 43 in hex, so CON becomes %43ON and is no
  // longer the device name, and a single %2E keeps ".." from naming the parent folder.
  EXPECT_EQ(FileSafeName("CON"), "%43ON");
  EXPECT_EQ(FileSafeName(".."), "%2E.");
}

// The parse groups the roster's files by this hash: two names share a hash exactly when their
// file names differ only in letter case (among these names; the hash has no collisions here).
TEST(FileSafeName, LowerHashTellsTheNamesThatNameOneFile) {
  const std::string names[] = {
      "John Smith", "JOHN SMITH",  "john smith",  "John  Smith", "CON", "con",
      "Con.x",      "\"Hacksaw\"", "''Hacksaw''", "a|b",         "A|B", "%7c",
      "",           ".",           "..",          "x'\"",        "X'\""};
  const auto lowered = [](std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
  };
  // Each name is also paired with itself and with both orders of every pair, so a missed match and
  // a false match both show.
  for (const std::string& a : names)
    for (const std::string& b : names)
      EXPECT_EQ(LowerFileSafeNameHash(a) == LowerFileSafeNameHash(b),
                lowered(FileSafeName(a)) == lowered(FileSafeName(b)))
          << a << " / " << b;
  EXPECT_EQ(LowerFileSafeNameHash("John Smith"), LowerFileSafeNameHash("JOHN SMITH"));
  EXPECT_NE(LowerFileSafeNameHash("CON"), LowerFileSafeNameHash("con"));  // %43ON and %63on
}

TEST(FileSafeName, HistoryFilesOfAHostileNameAreWrittenInsideTheFolder) {
  kav::testing::TempDir dir;
  platform::FileSystem fs(dir.Path());
  fs.CreateFolder("tempwlr");
  for (const char* name : {"..\\escaped", "../escaped", "x/../../escaped"}) {
    fs.AppendLogLine("line", WrestlerHistoryFile(name));
    fs.AppendLogLine("line", HolderExpandedLog(name));
    fs.AppendLogLine("line", TitleRawLog(name));
  }
  // The log lines have to be flushed before the folder is walked, or files could still be absent
  // from the count.
  fs.FlushLogs();
  std::size_t inside = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(entry.path().parent_path(), dir.Path() / "tempwlr") << entry.path();
    ++inside;
  }
  // Three names times three kinds of log give nine files; two names falling on one file would
  // lower the count.
  EXPECT_EQ(inside, 9u);
}

TEST(FindText, FindsTheFirstOccurrenceAsAPlainSearchDoes) {
  const std::string texts[] = {"X pinned Y",   "Xpinned  pinned Y", " pinned ", "pinned ",
                               "a  won the b", "unpinned pinned ",  "",         " "};
  const std::string patterns[] = {" pinned ", " won ", " ", "pinned", " when "};
  // Start 3 lies past the end of the empty text and of the single blank, where std::string::find
  // gives npos and FindText must agree.
  for (const std::string& t : texts)
    for (const std::string& p : patterns)
      for (std::size_t from : {0, 1, 3})
        EXPECT_EQ(FindText(t, p, from), t.find(p, from)) << "'" << t << "' '" << p << "' " << from;
}

TEST(OrdinalText, SuffixesFollowTheLastDigitExceptElevenToThirteen) {
  const struct {
    int n;
    const char* text;
  } cases[] = {{1, "1st"},   {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {10, "10th"},
               {11, "11th"}, {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},
               {23, "23rd"}, {111, "111st"}, {112, "112nd"}, {113, "113rd"}, {0, "0th"}};
  // The exception is for the numbers 11, 12 and 13 themselves: 11 gives 11th, while 111 goes by
  // its last digit and gives 111st.
  for (const auto& c : cases) EXPECT_EQ(OrdinalText(c.n), c.text) << c.n;
}

}  // namespace
}  // namespace kav::history
