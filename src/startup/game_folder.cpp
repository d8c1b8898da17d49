#include "startup/game_folder.h"

namespace kav::startup {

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

}  // namespace kav::startup
