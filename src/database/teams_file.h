// The game's teams file: every tag team with its two members. It does not change while the
// plugin runs, so a run reads it once, the first time a participant text needs it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kav::platform {
class FileSystem;
}

namespace kav::database {

struct Team {
  std::string firstMember;
  std::string secondMember;
  std::string name;
};

struct TeamsFile {
  bool loaded = false;      // read (or found missing) in this run
  std::vector<Team> teams;  // file order
  // Team indexes by team name, ascending, for the expansion of participant texts.
  std::unordered_map<std::string, std::vector<std::int32_t>> byName;
};

// Parses teams.dat: a count, then ten lines per team (first member, second member, team name
// and seven lines not used here). A count larger than the file's records ends with the file.
TeamsFile ReadTeamsFile(platform::FileSystem& fs, const std::string& gamePath);

// The run's teams file: teams.dat in the working folder, else ..\data\teams.dat; read on the
// first call and kept in `cache` for the rest of the run. A missing file expands no team.
const TeamsFile& Teams(platform::FileSystem& fs, TeamsFile& cache);

}  // namespace kav::database
