/*
 * Checks how JoinTitleNotes puts wrapped title notes back together from the lines of a card. Each
 * case runs through Joined, which turns a false result into nullopt, so that "nothing to join" and
 * "joined to these lines" compare as one value. The last test covers the overload that takes the
 * lines twice, as written and with names replaced.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/title_notes.h"

namespace kav::database {
namespace {

using Lines = std::vector<std::string>;

std::optional<Lines> Joined(const Lines& lines, int from) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  // The stale line makes a call that appends to the output, rather than replacing it, fail the
  // comparison.
  Lines out = {"left from before"};
  if (!JoinTitleNotes(views, from, out)) return std::nullopt;
  return out;
}

TEST(JoinTitleNotes, WrappedNotesAfterTheLastEmptyLineAreJoined) {
  // 1 + 65 + 14 characters, so the cut falls inside "Team" and a blank at the join would give "T
  // eam".
  const std::string cut80 = "(" + std::string(65, 'a') + " won the Tag T";
  ASSERT_EQ(cut80.size(), 80u);
  const struct {
    const char* what;
    Lines lines;
    // Counts from 1: in the first case 2 is the empty line, which therefore leads the result. It
    // may be 0 or lie past the last line.
    int from;
    std::optional<Lines> joined;  // nothing: no note is joined, the lines read as they are
  } cases[] = {
      {"a note wrapped at a blank takes the next line after a blank",
       {"X won.", "", "(X won the Six Man Tag", "Team Title.)"},
       2,
       Lines{"", "(X won the Six Man Tag Team Title.)"}},
      {"after exactly 80 characters the next line follows directly",
       {"X won.", "", cut80, "eam Title.)"},
       1,
       Lines{"X won.", "", cut80 + "eam Title.)"}},
      {"a note takes lines until it ends with \")\"; the next note stands as it is",
       {"", "(A and", "B won the", "Big Title.)", "(C retained the Small Title.)"},
       1,
       Lines{"", "(A and B won the Big Title.)", "(C retained the Small Title.)"}},
      {"a note that begins before the first line asked for is taken whole",
       {"X won.", "", "(A won the Big", "Title.)", "(B retained the Small Title.)"},
       4,
       Lines{"(A won the Big Title.)", "(B retained the Small Title.)"}},
      {"a note that runs out of lines keeps what it has",
       {"X won.", "", "(A won the", "Big"},
       3,
       Lines{"(A won the Big"}},
      {"a wrapped note that ends before the first line asked for is still a note",
       {"", "(A won the", "Big Title.)"},
       5,
       Lines{"(A won the Big Title.)"}},
      {"the notes wrapped before a whole note come before it, other lines before it stay out",
       {"X won.", "", "(A won the Big", "Title.)", "Match rating: 50%", "(C and",
        "D won the Tag Title.)", "(B retained the Small Title.)"},
       8,
       Lines{"(A won the Big Title.)", "(C and D won the Tag Title.)",
             "(B retained the Small Title.)"}},
      {"without an empty line there are no notes, whatever a line begins with",
       {"(w/ M) X pinned Y and", "Z in 0:05:00."},
       0,
       std::nullopt},
      {"lines before the last empty line are no notes",
       {"(A won the", "Big Title.)", "", "(B won the Small Title.)"},
       1,
       std::nullopt},
      {"notes that are whole need no joining",
       {"X won.", "", "(A won the Big Title.)", "Match rating: 50%"},
       1,
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Joined(c.lines, c.from), c.joined) << c.what;
}

// The first list supplies the text and the second the lengths that decide how lines join.
TEST(JoinTitleNotes, TheGamesLineLengthsDecideWhereCardNamesWereReplaced) {
  const std::string asWritten = "(Zed and " + std::string(61, 'a') + " won the T";
  ASSERT_EQ(asWritten.size(), 80u);
  const Lines written = {"", asWritten, "itle.)"};
  const Lines replaced = {"", "(Zed Prime [as Zed] and " + std::string(61, 'a') + " won the T",
                          "itle.)"};
  Lines out;
  ASSERT_TRUE(JoinTitleNotes(replaced, written, 1, out));
  EXPECT_EQ(out, (Lines{"", replaced[1] + "itle.)"}));
}

}  // namespace
}  // namespace kav::database
