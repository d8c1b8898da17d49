#include "startup/game_folder.h"

#include <system_error>

#include "platform/file_system.h"
#include "platform/process.h"

namespace kav::startup {

bool HoldsRunningGame(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  platform::FileSystem fs(folder);
  return fs.Exists("circdb.dat") || fs.Exists("card.inf");
}

std::filesystem::path RunningGameFolder(const std::filesystem::path& given) {
  if (HoldsRunningGame(given)) return given;
  platform::FileSystem fs(given);
  const std::filesystem::path inner = fs.Resolve("game");
  std::error_code ec;
  if (std::filesystem::is_directory(inner, ec)) return inner;
  return given;
}

std::string NotAGameFolderText(const std::filesystem::path& tried) {
  std::error_code ec;
  const auto shown = std::filesystem::absolute(tried, ec);
  return "kavplugin: " + platform::NameBytes(ec ? tried : shown) +
         " is not a game folder: a running game's folder holds circdb.dat or card.inf (and "
         "the card archive, card.ttl and the points files); a game's installation folder "
         "holds it as game/.";
}

}  // namespace kav::startup
