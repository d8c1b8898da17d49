// The card archive of a generated world: every card with its segments, written as the game
// writes its result text, and the points records that the same results give.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "rng.h"
#include "world.h"

namespace kav::gamegen {

struct PointsRecord {
  std::string text;  // the competitor as the points file writes it
  double score = 0;
  int matches = 0, wins = 0, losses = 0, draws = 0, streak = 0;
};

struct PointsFile {
  std::vector<PointsRecord> records;  // in order of first appearance
  std::unordered_map<std::string, int> byText;
  PointsRecord& For(const std::string& text);
};

struct TitleHolder {
  std::vector<int> people;  // empty: vacant
  int team = -1;            // the team holding it, -1: none
};

struct Archive {
  std::vector<std::string> cards;   // each card's lines, from its T line, CR LF ended
  std::vector<std::string> labels;  // card.ovv
  PointsFile singles, tag, sixMan;
  std::vector<TitleHolder> holders;  // per title, after the last card
};

Archive BuildArchive(Rng& rng, const World& world);

// Lines of at most 80 characters as the game wraps text: mostly at a blank (dropped), now and
// then a word cut at the 80th character so that the line is exactly 80 long.
std::vector<std::string> Wrap(const std::string& text, Rng& rng);

}  // namespace kav::gamegen
