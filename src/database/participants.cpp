#include "database/participants.h"

#include <algorithm>

#include "database/roster.h"

namespace kav::database {

std::string CleanParticipantText(std::string_view input) {
  if (std::none_of(input.begin(), input.end(),
                   [](char c) { return c == '[' || c == '(' || c == '/'; }))
    return std::string(input);
  std::string text(input);
  // Bracket notes go with the character in front of them (normally a blank).
  for (;;) {
    const auto open = text.find('[');
    if (open == std::string::npos) break;
    const auto close = text.find(']', open + 1);
    if (close == std::string::npos) break;
    const std::size_t from = open == 0 ? 0 : open - 1;
    text.erase(from, close - from + 1);
  }
  // A team name followed by its members in parentheses becomes the members; anything before
  // the team name survives only up to the last comma in front of it.
  for (;;) {
    const auto open = text.find('(');
    if (open == std::string::npos) break;
    const auto close = text.find(')', open + 1);
    if (close == std::string::npos) break;
    const std::string inside = text.substr(open + 1, close - open - 1);
    const std::string after = text.substr(close + 1);
    const auto comma = open == 0 ? std::string::npos : text.rfind(',', open - 1);
    std::string kept;
    if (comma != std::string::npos) kept = text.substr(0, comma + 2);
    text = kept + inside + after;
  }
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '/')
      out += ", ";
    else
      out.push_back(c);
  }
  return out;
}

std::vector<std::string> SplitPieces(std::string_view text) {
  std::vector<std::string> pieces;
  ForEachPiece(text, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

void ExpandTeams(const TeamsFile& teams, std::vector<std::string>& pieces) {
  if (teams.byName.empty()) return;
  ExpandTeamsWith(teams, pieces, [&](const std::string& piece) -> const std::vector<std::int32_t>* {
    const auto found = teams.byName.find(piece);
    return found == teams.byName.end() ? nullptr : &found->second;
  });
}

std::vector<std::string> ParticipantPieces(std::string_view text, const TeamsFile& teams) {
  std::vector<std::string> pieces = SplitPieces(CleanParticipantText(text));
  ExpandTeams(teams, pieces);
  return pieces;
}

bool Participants::AllOnRoster() const {
  return std::none_of(positions.begin(), positions.end(), [](std::int32_t p) { return p <= 0; });
}

Participants SplitParticipants(std::string_view text, const Database& db, const TeamsFile& teams) {
  Participants result;
  result.pieces = ParticipantPieces(text, teams);
  result.positions.reserve(result.pieces.size());
  for (const auto& piece : result.pieces) {
    const std::int32_t index = FindWrestler(db, piece);
    result.positions.push_back(index == 0 ? -1 : index);
  }
  return result;
}

Participants SplitParticipants(platform::FileSystem& fs, Database& db, std::string_view text) {
  return SplitParticipants(text, db, Teams(fs, db.teams));
}

bool SamePieces(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (const auto& piece : a)
    if (std::find(b.begin(), b.end(), piece) == b.end()) return false;
  return true;
}

int SameParticipants(std::string_view a, std::string_view b, const TeamsFile& teams) {
  return SamePieces(ParticipantPieces(a, teams), ParticipantPieces(b, teams)) ? 1 : 0;
}

int SameParticipants(platform::FileSystem& fs, Database& db, std::string_view a,
                     std::string_view b) {
  return SameParticipants(a, b, Teams(fs, db.teams));
}

}  // namespace kav::database
