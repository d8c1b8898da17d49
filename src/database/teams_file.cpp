// The game's teams file.
#include "database/teams_file.h"

#include <algorithm>

#include "platform/file_system.h"

namespace kav::database {

namespace {
constexpr int kUnusedLinesPerTeam = 7;
}

TeamsFile ReadTeamsFile(platform::FileSystem& fs, const std::string& gamePath) {
  TeamsFile file;
  // Set before the file is opened, so a missing file also counts as loaded and is not looked for
  // again on later calls.
  file.loaded = true;
  platform::TextReader reader = fs.OpenText(gamePath);
  if (!reader.IsOpen()) return file;
  const std::int32_t count = reader.ReadInt();
  // Room for the teams the count gives, within what the file can hold (ten lines of at least a
  // line end each).
  const auto room = static_cast<std::size_t>(
      std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(reader.Bytes().size() / 10)));
  // A 200-byte file that claims 5000 teams reserves 20 places.
  file.teams.reserve(room);
  file.byName.reserve(room);
  for (std::int32_t i = 0; i < count && !reader.AtEnd(); ++i) {
    Team team;
    team.firstMember = reader.ReadLine();
    team.secondMember = reader.ReadLine();
    team.name = reader.ReadLine();
    reader.SkipLines(kUnusedLinesPerTeam);
    // The size before the push is the index this team is about to get; swapping the two lines
    // would shift every index by one.
    file.byName[team.name].push_back(static_cast<std::int32_t>(file.teams.size()));
    file.teams.push_back(std::move(team));
  }
  return file;
}

const TeamsFile& Teams(platform::FileSystem& fs, TeamsFile& cache) {
  if (!cache.loaded) {
    const std::string local = "teams.dat";
    cache = ReadTeamsFile(fs, fs.Exists(local) ? local : std::string("..\\data\\teams.dat"));
  }
  return cache;
}

}  // namespace kav::database
