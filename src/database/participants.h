// Participant texts: the people of a match, a points-table entry or a title reign written as one
// text ("A", "A, B and C", "A/B", "Team Name", "Team Name (A and B)", notes in square brackets).
//
//   CleanParticipantText  removes bracket notes, replaces a team name followed by its members in
//                         parentheses by the members, and turns "/" into ", ";
//   SplitParticipants     cleans, splits at ", " and " and ", expands team names into their two
//                         members (teams file) and finds every piece on the roster;
//   SameParticipants      1 when two texts name the same people.
//
// The roster lookups keep the first-match rule of FindWrestler (the first wrestler with that
// exact name) without scanning the roster.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/tables.h"
#include "database/teams_file.h"

namespace kav::platform {
class FileSystem;
}

namespace kav::database {

std::string CleanParticipantText(std::string_view text);

// The pieces of a cleaned text, in text order and untrimmed: the text is cut at each "," and
// " and ", whichever comes next; after a comma the next piece starts two characters later (a
// comma is taken to be followed by one blank), after " and " right after it.
std::vector<std::string> SplitPieces(std::string_view cleaned);

// Replaces every piece that names a team by the team's first member and appends the second
// member at the end, team by team in file order (appended members are tested by later teams
// too). A team listed with its own name as a member is not expanded, since that could never end.
void ExpandTeams(const TeamsFile& teams, std::vector<std::string>& pieces);

// Clean, split and expand: the people a text names, as SplitParticipants and SameParticipants
// compare them.
std::vector<std::string> ParticipantPieces(std::string_view text, const TeamsFile& teams);

struct Participants {
  std::vector<std::string> pieces;  // the people, in text order, team members appended
  std::vector<std::int32_t>
      positions;  // per piece: its wrestler index, or -1 when not on the roster
  int Count() const { return static_cast<int>(pieces.size()); }
  bool AllOnRoster() const;
};

// Every piece is looked up among the roster's names (the first wrestler with that exact name).
Participants SplitParticipants(std::string_view text, const Database& db, const TeamsFile& teams);
// The same with the run's teams file (read once per run, cached in the database).
Participants SplitParticipants(platform::FileSystem& fs, Database& db, std::string_view text);

// 1 when both texts give as many pieces and every piece of a equals some piece of b (pieces of
// b are not used up), else 0.
int SameParticipants(std::string_view a, std::string_view b, const TeamsFile& teams);
int SameParticipants(platform::FileSystem& fs, Database& db, std::string_view a,
                     std::string_view b);
// The comparison of SameParticipants on pieces already made by ParticipantPieces.
bool SamePieces(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace kav::database
