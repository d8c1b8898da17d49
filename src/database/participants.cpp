// Participant texts.
#include "database/participants.h"

#include <algorithm>

#include "database/character_list.h"
#include "database/roster.h"

namespace kav::database {

namespace {

// Bracket notes go with the character in front of them (normally a blank): while the text holds
// a "[" with a "]" after it, everything from the character before the first "[" through that
// "]" goes. Done in one pass: the text before the first "[" never holds one.
std::string RemoveBracketNotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;  // text[i..] is still to be looked at
  for (;;) {
    const auto open = text.find('[', i);
    if (open == std::string_view::npos) break;
    const auto close = text.find(']', open + 1);
    if (close == std::string_view::npos) break;
    if (open > i)
      out.append(text.substr(i, open - 1 - i));
    else if (!out.empty())
      out.pop_back();  // the character in front of the "[" came before the last note
    i = close + 1;
  }
  out.append(text.substr(i));
  return out;
}

// A team name followed by its members in parentheses becomes the members: while the text holds
// a "(" with a ")" after it, the text becomes what stands up to and including the character
// after the last comma before the first "(" (nothing without such a comma), then the text
// between the "(" and the first ")" after it, then the text after that ")".
//
// Every step only removes characters (a stretch ending with the "(" and the ")"), so the text is
// kept as a list of the characters still in it, and each search goes on from where the last one
// left off: a megabyte of parentheses takes one pass, not one pass per parenthesis.
std::string ReplaceTeamNotes(std::string_view text) {
  CharacterList list(text.size());
  const std::size_t head = list.head, tail = list.tail;
  const std::vector<std::size_t>&next = list.next, &prev = list.prev;

  std::size_t openFrom = next[head];  // no "(" stands before this character
  std::size_t closeFrom = head;       // no ")" stands between the last "(" and this character
  for (;;) {
    std::size_t open = openFrom;
    while (open != tail && text[open] != '(') open = next[open];
    if (open == tail) break;
    // The list keeps the text's order, so positions compare as in the text.
    std::size_t close =
        closeFrom != head && closeFrom != tail && closeFrom > open ? closeFrom : next[open];
    while (close != tail && text[close] != ')') close = next[close];
    if (close == tail) break;

    std::size_t comma = prev[open];
    while (comma != head && text[comma] != ',') comma = prev[comma];
    // Kept: up to the comma and the character after it. That character may be the "(" itself.
    const std::size_t firstGone = comma == head ? next[head] : next[next[comma]];
    const std::size_t before = prev[firstGone];
    if (comma == head || next[comma] != open) list.Unlink(firstGone, open);
    const std::size_t afterClose = next[close];
    list.Unlink(close, close);
    openFrom = (comma != head && next[comma] == open) ? open : next[before];
    closeFrom = afterClose;
  }

  return list.Collect(text);
}

}  // namespace

std::string CleanParticipantText(std::string_view input) {
  if (std::none_of(input.begin(), input.end(),
                   [](char c) { return c == '[' || c == '(' || c == '/'; }))
    return std::string(input);
  std::string text = RemoveBracketNotes(input);
  if (text.find('(') != std::string::npos) text = ReplaceTeamNotes(text);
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
