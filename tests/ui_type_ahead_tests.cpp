/*
 * Feeds scripted letters to a TypeAhead over a fixed list of names and checks the index that comes
 * back for each. Times come from a clock value advanced by hand, so nothing waits. The caller
 * holds the current entry and passes it in again with the next letter.
 */
#include <gtest/gtest.h>

#include "ui/type_ahead.h"

namespace kav::ui {
namespace {

// The expected numbers are indexes into this list: 1 to 4 begin with b, 5 and 6 with c.
const std::vector<std::string> kNames = {"Alex Norsen",   "Bill Blair",  "Bobby Winlin",
                                         "Bruce Marbury", "buck valski", "Candy Lanman",
                                         "Colt Cormore"};

// Each step: a letter, the time since the letter before, and the entry selected after it.
struct Step {
  char letter;
  int afterMs;
  int expected;
};

TEST(TypeAhead, LettersInQuickSuccessionNameTheEntry) {
  struct Case {
    const char* name;
    int current;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"several letters", 0, {{'b', 0, 1}, {'r', 100, 3}, {'u', 100, 3}, {'c', 100, 3}}},
      {"any letter case", -1, {{'B', 0, 1}, {'U', 100, 4}}},
      {"a pause starts anew", 0, {{'b', 0, 1}, {'o', 100, 2}, {'c', 1500, 5}}},
      {"the same letter steps on",
       0,
       {{'b', 0, 1}, {'b', 100, 2}, {'b', 100, 3}, {'b', 100, 4}, {'b', 100, 1}}},
      {"a single letter moves on from the entry", 1, {{'b', 0, 2}}},
      {"letters that begin nothing keep the entry", 0, {{'c', 0, 5}, {'x', 100, -1}}},
      {"a letter nothing begins with", 3, {{'z', 0, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypeAhead search;
    TypeAhead::Clock::time_point now{};
    int current = c.current;
    for (const Step& s : c.steps) {
      // An afterMs of 0 becomes a 10 s gap, so a first letter never falls close to the clock's
      // zero start.
      now += std::chrono::milliseconds(s.afterMs) + std::chrono::seconds(s.afterMs == 0 ? 10 : 0);
      const int found = search.Next(kNames, current, s.letter, now);
      EXPECT_EQ(found, s.expected) << s.letter;
      // A result of -1 leaves the selection where it was.
      if (found >= 0) current = found;
    }
  }
  TypeAhead empty;
  EXPECT_EQ(empty.Next({}, -1, 'a', TypeAhead::Clock::now()), -1);
}

}  // namespace
}  // namespace kav::ui
