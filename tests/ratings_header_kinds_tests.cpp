#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ratings/header_kinds.h"

namespace kav::ratings {
namespace {

bool SameKind(const HeaderKind& a, const HeaderKind& b) {
  return a.noMatch == b.noMatch && a.series == b.series && a.sentenceOnly == b.sentenceOnly &&
         a.eliminations == b.eliminations;
}

// Headers that share their length and their first and last eight bytes, and differ only in the
// bytes between, are still told apart, wherever between they differ and however long they are.
TEST(HeaderKindsLookUp, HeadersAlikeAtBothEndsKeepTheirOwnKinds) {
  const std::string pad(130, 'z');  // past the longest length the look-up keeps apart
  const std::vector<std::vector<std::string>> alike = {
      {"Cage of Royal War", "Cage of Loyal War"},            // one byte between the ends
      {"Big Fat Interview", "Big Fat Xnterview"},            //
      {"Singles Royal Match", "Singles Xoyal Match"},        // the first byte between
      {"Tag Team Royal Rumble", "Tag Team RoyXl Rumble"},    // the last byte between
      {"The Big Triangle Match", "The Big Trianxle Match"},  //
      {"Tag Team Elimination Match", "Tag Team Xlimination Match"},
      {"Tag Team" + pad + "Royal Match", "Tag Team" + pad + "Xoyal Match"},
      // lengths past it that differ, the shorter alike the longer's start
      {"Tag Team" + pad + "Xoyal MatchRoyal Match", "Tag Team" + pad + "Xoyal Match"},
  };
  for (const std::vector<std::string>& headers : alike) {
    HeaderKinds kinds;
    for (int round = 0; round < 2; ++round) {
      for (const std::string& h : headers) {
        EXPECT_TRUE(SameKind(KnownKindOf(kinds, h), KindOf(h))) << h << " (round " << round << ")";
      }
    }
    EXPECT_FALSE(SameKind(KindOf(headers[0]), KindOf(headers[1]))) << headers[0];
  }
}

}  // namespace
}  // namespace kav::ratings
