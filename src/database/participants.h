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

#include <algorithm>
#include <cstdint>
#include <functional>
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
// The same walk, handing each piece to `piece` as a view into the text.
template <typename F>
void ForEachPiece(std::string_view text, F&& piece) {
  constexpr std::string_view kAnd = " and ";
  std::size_t pos = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i < pos) continue;
    if (text[i] == ',') {
      piece(text.substr(pos, i - pos));
      pos = i + 2;
      i = pos - 1;
    } else if (text[i] == ' ' && text.compare(i, kAnd.size(), kAnd) == 0) {
      piece(text.substr(pos, i - pos));
      pos = i + kAnd.size();
      i = pos - 1;
    }
  }
  piece(pos < text.size() ? text.substr(pos) : std::string_view());
}

// The pieces of a text that needs no bracket or parenthesis cleaning, taking each "/" as the
// cleaning's ", ": the same pieces as ForEachPiece of the cleaned text, without building it.
template <typename F>
void ForEachPieceOrSlash(std::string_view text, F&& piece) {
  constexpr std::string_view kAnd = " and ";
  std::size_t pos = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i < pos) continue;
    if (text[i] == '/') {
      piece(text.substr(pos, i - pos));
      pos = i + 1;
    } else if (text[i] == ',') {
      piece(text.substr(pos, i - pos));
      pos = i + 2;
      i = pos - 1;
    } else if (text[i] == ' ' && text.compare(i, kAnd.size(), kAnd) == 0) {
      piece(text.substr(pos, i - pos));
      pos = i + kAnd.size();
      i = pos - 1;
    }
  }
  piece(pos < text.size() ? text.substr(pos) : std::string_view());
}

// Replaces every piece that names a team by the team's first member and appends the second
// member at the end, team by team in file order (appended members are tested by later teams
// too). A team listed with its own name as a member is not expanded, since that could never end.
void ExpandTeams(const TeamsFile& teams, std::vector<std::string>& pieces);

// The expansion over any kind of piece (texts or views; views then point into the teams file),
// with `teamsNamed(piece)` giving the indexes of the teams of that name in file order, or null.
template <typename Piece, typename TeamsNamed>
void ExpandTeamsWith(const TeamsFile& teams, std::vector<Piece>& pieces, TeamsNamed&& teamsNamed) {
  // Only the teams whose name is among the pieces at their turn can change anything; they are
  // applied in file order, as if every team of the file were tried in turn.
  std::vector<std::int32_t> due;  // a min-heap of team indexes
  auto schedule = [&](const auto& piece, std::int32_t after) {
    if (const std::vector<std::int32_t>* named = teamsNamed(piece))
      for (std::int32_t t : *named)
        if (t > after) {
          due.push_back(t);
          std::push_heap(due.begin(), due.end(), std::greater<>());
        }
  };
  for (std::size_t i = 0; i < pieces.size(); ++i) schedule(pieces[i], -1);
  std::int32_t last = -1;
  while (!due.empty()) {
    std::pop_heap(due.begin(), due.end(), std::greater<>());
    const std::int32_t t = due.back();
    due.pop_back();
    if (t == last) continue;
    last = t;
    const Team& team = teams.teams[static_cast<std::size_t>(t)];
    if (team.firstMember == team.name || team.secondMember == team.name) continue;
    bool expanded = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (std::string_view(pieces[i]) != team.name) continue;
      pieces[i] = Piece(team.firstMember);
      pieces.push_back(Piece(team.secondMember));
      expanded = true;
    }
    if (expanded) {
      schedule(team.firstMember, t);
      schedule(team.secondMember, t);
    }
  }
}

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
