#include "ranklet/help_page.h"

#include <filesystem>

namespace kav::ranklet {

std::string HelpPagePath(Session& session) {
  std::error_code ec;
  std::string folder = std::filesystem::absolute(session.fs.WorkingFolder(), ec).string();
  if (ec) folder = session.fs.WorkingFolder().string();
  const auto cut = folder.find_last_of("\\/");
  folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
  const std::string& host = session.run.hostPluginPath;
  const std::string page =
      folder + (host.empty() ? std::string() : host.substr(1)) + "\\readmewc.htm";
  return session.fs.Resolve(page).string();
}

}  // namespace kav::ranklet
