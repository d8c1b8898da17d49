// Where the Ranklet's help page lies.
#include "ranklet/help_page.h"

#include <filesystem>

#include "platform/process.h"

namespace kav::ranklet {

std::string HelpPagePath(Session& session) {
  std::error_code ec;
  // The system's own bytes for the path (the ANSI code page on Windows).
  std::string folder =
      platform::NameBytes(std::filesystem::absolute(session.fs.WorkingFolder(), ec));
  if (ec) folder = platform::NameBytes(session.fs.WorkingFolder());
  const auto cut = folder.find_last_of("\\/");
  folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
  const std::string& host = session.run.hostPluginPath;
  const std::string page =
      folder + (host.empty() ? std::string() : host.substr(1)) + "\\readmewc.htm";
  if (!session.fs.Exists(page)) {
    // An installed plugin keeps its own copy, for game folders that were given none.
    const std::filesystem::path installed = platform::InstalledDataFile("readmewc.htm");
    if (!installed.empty()) return platform::NameBytes(installed);
  }
  return platform::NameBytes(session.fs.Resolve(page));
}

}  // namespace kav::ranklet
