// Whether a folder is a running game's folder, the one the game starts its plugins in.
#include "startup/game_folder.h"

#include <system_error>

#include "platform/process.h"

namespace kav::startup {

// Decides whether a folder is a running game's by looking for either of two files, and words the
// refusals when it is not. The path overload opens a file system on the folder and asks this one,
// so both apply the same test.
bool HoldsRunningGame(platform::FileSystem& fs) {
  return fs.Exists("circdb.dat") || fs.Exists("card.inf");
}

bool HoldsRunningGame(const std::filesystem::path& folder) {
  platform::FileSystem fs(folder);
  return HoldsRunningGame(fs);
}

std::string NotAGameFolderText(const std::string& folder) {
  return "This folder holds no running KAV game:\n\n" + folder +
         "\n\nThe game starts its plugins in the folder of the running game, the one that holds "
         "circdb.dat, card.inf and the rest of that game's files. Please start the plugin from "
         "within KAV, or by hand in that folder. Nothing has been changed.";
}

std::filesystem::path RunningGameFolder(const std::filesystem::path& given) {
  if (HoldsRunningGame(given)) return given;
  platform::FileSystem fs(given);
  const std::filesystem::path inner = fs.Resolve("game");
  std::error_code ec;
  // The inner folder is not tested for game files here, so a caller has to ask HoldsRunningGame
  // about the result, as GameFolderOf does.
  if (std::filesystem::is_directory(inner, ec)) return inner;
  return given;
}

std::string NotAGameFolderLine(const std::filesystem::path& tried) {
  std::error_code ec;
  const auto shown = std::filesystem::absolute(tried, ec);
  // If the absolute path cannot be formed, the folder is shown as it was given.
  return "kavplugin: " + platform::NameBytes(ec ? tried : shown) +
         " is not a game folder: a running game's folder holds circdb.dat or card.inf (and "
         "the card archive, card.ttl and the points files); a game's installation folder "
         "holds it as game/.";
}

}  // namespace kav::startup
