// The small plugin files start-up reads and writes itself.
#include "startup/plugin_files.h"

#include <string>

namespace kav::startup {

namespace {
std::string ConfPath(std::string_view pluginDataFolder) {
  return std::string(pluginDataFolder) + "\\conf.cnf";
}
}  // namespace

void ReadCardNameMap(platform::FileSystem& fs, database::NameStore& names,
                     database::RunState& run) {
  run.cardNameMap.clear();
  platform::TextReader reader = fs.OpenText("cardwre.map");
  while (!reader.AtEnd()) {
    const std::string line = reader.ReadLine();
    const auto first = line.find('=');
    if (first == std::string::npos) continue;
    const auto second = line.find('=', first + 1);
    const std::string_view text(line);
    run.cardNameMap.push_back(
        {names.Make(text.substr(0, first)),
         names.Make(text.substr(
             first + 1, second == std::string::npos ? std::string::npos : second - first - 1))});
  }
}

int ReadContenderShowCount(platform::FileSystem& fs, std::string_view pluginDataFolder) {
  platform::TextReader reader = fs.OpenText(ConfPath(pluginDataFolder));
  const int count = reader.ReadInt();
  // Zero stands for the default, so a stored count of 0 comes back as 5; other values, negative
  // ones included, pass unchanged.
  return count == 0 ? 5 : count;
}

int ReadRosterScope(platform::FileSystem& fs) { return fs.OpenText("card.cfg").ReadInt(); }

void WriteContenderShowCount(platform::FileSystem& fs, std::string_view pluginDataFolder,
                             int count) {
  fs.ReplaceAtomically(ConfPath(pluginDataFolder), std::to_string(count) + "\r\n");
}

void ClearHistoryFolder(platform::FileSystem& fs) {
  // A link in place of the folder is not the plugin's folder: its files are not deleted.
  if (fs.IsLink("tempwlr")) return;
  // Deleting a parse's hundreds of megabytes takes longer than the rest of the exit: a cleaner
  // does it after the run. Where it cannot, the files are deleted here.
  if (fs.EmptyFolderInBackground("tempwlr")) return;
  fs.DeleteListed("tempwlr", fs.List("tempwlr\\*.*"));
}

void RemoveDeadRunsHistory(platform::FileSystem& fs) { fs.RemoveFoldersOfDeadCleaners("tempwlr"); }

}  // namespace kav::startup
