// The roster's names and the team names in one compact table, for the walks that resolve
// thousands of participant texts at once (the points tables, the Chronix's parse). It reads
// the database and the teams file without copying them: both must stay unchanged while it lives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/name_lookup.h"
#include "database/participants.h"
#include "database/tables.h"
#include "database/teams_file.h"

namespace kav::database {

// The people of one participant text: the pieces (views into the text, into `clean` or into the
// teams file) and per piece its wrestler, 0 when not on the roster. Reused from text to text.
struct ResolvedPeople {
  std::string clean;
  std::vector<std::string_view> pieces;
  std::vector<std::int32_t> wrestlers;
};

// One lookup per piece tells the wrestler (the first with that name) and whether the piece
// would be expanded as a team.
class PieceResolver {
 public:
  static constexpr std::int32_t kTeam = 1 << 30;

  // The roster's names come from the database's index of each name's first wrestler (which
  // the roster keeps up to date), the team names are added to it.
  PieceResolver(const Database& db, const TeamsFile& teams)
      : teams_(teams), lookup_(db.firstWrestlerByName), teamLookup_(teams.byName.size()) {
    for (const auto& [name, indexes] : teams.byName) {
      lookup_.Insert(name, 0) |= kTeam;
      teamLookup_.Insert(name, static_cast<std::int32_t>(teamLists_.size()));
      teamLists_.push_back(&indexes);
    }
  }
  // The first wrestler of that name (0: none), with kTeam added when it names a team.
  std::int32_t Find(std::string_view piece) const { return lookup_.Find(piece, 0); }
  // The teams of that name, in file order; null when none.
  const std::vector<std::int32_t>* TeamsNamed(std::string_view piece) const {
    const std::int32_t i = teamLookup_.Find(piece, -1);
    return i < 0 ? nullptr : teamLists_[static_cast<std::size_t>(i)];
  }

  // The pieces and wrestlers SplitParticipants gives for the text (a text without notes is
  // split as it stands, its "/"s taken as the cleaning's ", "), without building texts where
  // none is needed.
  void Resolve(std::string_view text, ResolvedPeople& out) const {
    out.pieces.clear();
    out.wrestlers.clear();
    const bool notes =
        text.find('[') != std::string_view::npos || text.find('(') != std::string_view::npos;
    bool team = false;
    const auto add = [&](std::string_view piece) {
      const std::int32_t found = Find(piece);
      team |= (found & kTeam) != 0;
      out.pieces.push_back(piece);
      out.wrestlers.push_back(found & ~kTeam);
    };
    if (notes) {
      out.clean = CleanParticipantText(text);
      ForEachPiece(out.clean, add);
    } else {
      ForEachPieceOrSlash(text, add);
    }
    if (!team) return;
    ExpandTeamsWith(teams_, out.pieces, [&](std::string_view piece) { return TeamsNamed(piece); });
    out.wrestlers.clear();
    for (std::string_view piece : out.pieces) out.wrestlers.push_back(Find(piece) & ~kTeam);
  }

 private:
  const TeamsFile& teams_;
  NameLookup lookup_, teamLookup_;
  std::vector<const std::vector<std::int32_t>*> teamLists_;
};

}  // namespace kav::database
