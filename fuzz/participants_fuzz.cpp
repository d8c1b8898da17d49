// CleanParticipantText and SplitParticipants on any text, with a teams file and a roster from
// the input: the first part is the text, the second a second text, the third teams.dat and the
// fourth circdb.dat.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/name_store.h"
#include "database/participants.h"
#include "database/roster.h"
#include "database/teams_file.h"
#include "platform/file_system.h"
#include "support/fuzz_folder.h"

namespace db = kav::database;

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = kav::fuzz::SplitInput(data, size, 4);
  auto& folder = kav::fuzz::FuzzFolder::Get();
  std::vector<std::string_view> files;
  for (std::size_t i = 2; i < parts.size(); ++i) files.push_back(parts[i]);
  folder.Place({"teams.dat", "circdb.dat"}, files);
  kav::platform::FileSystem fs(folder.Game());
  db::NameStore names;
  names.Start();
  db::Database d;
  db::LoadRoster(fs, names, d);

  const std::string_view a = parts[0];
  const std::string_view b = parts.size() > 1 ? parts[1] : std::string_view();
  const std::string cleaned = db::CleanParticipantText(a);
  // Cleaning leaves no "/" and no complete bracket note.
  Check(cleaned.find('/') == std::string::npos);
  const auto open = cleaned.find('[');
  Check(open == std::string::npos || cleaned.find(']', open) == std::string::npos);

  const db::Participants people = db::SplitParticipants(fs, d, a);
  Check(people.Count() >= 1 && people.positions.size() == people.pieces.size());
  for (std::size_t i = 0; i < people.pieces.size(); ++i) {
    const std::int32_t p = people.positions[i];
    Check(p == -1 || (p >= 1 && p <= d.WrestlerCount() && d.wrestlers[p].name == people.pieces[i]));
  }
  // A text always names the same people as itself.
  Check(db::SameParticipants(fs, d, a, a) == 1);
  const int ab = db::SameParticipants(fs, d, a, b);
  Check(ab == 0 || ab == 1);
  return 0;
}
