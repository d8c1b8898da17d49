#include "database/participants.h"

#include <algorithm>
#include <queue>

#include "database/roster.h"

namespace kav::database {

namespace {

constexpr std::string_view kAnd = " and ";

}  // namespace

std::string CleanParticipantText(std::string_view input) {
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
  std::size_t pos = 0;
  for (;;) {
    const auto comma = pos <= text.size() ? text.find(',', pos) : std::string_view::npos;
    const auto word = pos <= text.size() ? text.find(kAnd, pos) : std::string_view::npos;
    if (comma == std::string_view::npos && word == std::string_view::npos) break;
    if (comma != std::string_view::npos && (word == std::string_view::npos || comma < word)) {
      pieces.emplace_back(text.substr(pos, comma - pos));
      pos = comma + 2;
    } else {
      pieces.emplace_back(text.substr(pos, word - pos));
      pos = word + kAnd.size();
    }
  }
  pieces.emplace_back(pos < text.size() ? text.substr(pos) : std::string_view());
  return pieces;
}

void ExpandTeams(const TeamsFile& teams, std::vector<std::string>& pieces) {
  if (teams.byName.empty()) return;
  // Only the teams whose name is among the pieces at their turn can change anything; they are
  // applied in file order, as if every team of the file were tried in turn.
  std::priority_queue<std::int32_t, std::vector<std::int32_t>, std::greater<>> due;
  auto schedule = [&](const std::string& piece, std::int32_t after) {
    const auto found = teams.byName.find(piece);
    if (found == teams.byName.end()) return;
    for (std::int32_t t : found->second)
      if (t > after) due.push(t);
  };
  for (const auto& piece : pieces) schedule(piece, -1);
  std::int32_t last = -1;
  while (!due.empty()) {
    const std::int32_t t = due.top();
    due.pop();
    if (t == last) continue;
    last = t;
    const Team& team = teams.teams[static_cast<std::size_t>(t)];
    if (team.firstMember == team.name || team.secondMember == team.name) continue;
    bool expanded = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i] != team.name) continue;
      pieces[i] = team.firstMember;
      pieces.push_back(team.secondMember);
      expanded = true;
    }
    if (expanded) {
      schedule(team.firstMember, t);
      schedule(team.secondMember, t);
    }
  }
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
