// ReadSetting on any kav.cnf, scrambled lines included: the first input part is the key, the
// second the file. The value is never longer than the file, and scrambling round-trips.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/settings_reader.h"
#include "platform/file_system.h"
#include "support/fuzz_folder.h"

using kav::database::ScrambleDirection;
using kav::database::ScrambleLine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = kav::fuzz::SplitInput(data, size, 2);
  auto& folder = kav::fuzz::FuzzFolder::Get();
  const std::string_view key = parts.size() > 1 ? parts[0] : std::string_view("AddPointsForWin");
  const std::string_view file = parts.back();
  folder.Place({"kav.cnf"}, {file});

  kav::platform::FileSystem fs(folder.Game());
  const std::string value = kav::database::ReadSetting(fs, "kav.cnf", key);
  if (value.size() > file.size()) std::abort();
  const auto several = kav::database::ReadSettings(
      fs, "kav.cnf", {key, "AddPointsForWin", "DeductPointsForLoss", "TitleBonusValue"});
  if (several.size() != 4 || several[0] != value) std::abort();
  // A missing file is created empty and reads as no value.
  if (!kav::database::ReadSetting(fs, "missing.cnf", key).empty()) std::abort();

  if (!file.empty() && file.front() != '_') {
    const std::string scrambled = ScrambleLine(file, ScrambleDirection::Scramble);
    if (ScrambleLine(scrambled, ScrambleDirection::Unscramble) != file) std::abort();
  }
  return 0;
}
