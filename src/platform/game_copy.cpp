// A private copy of the files a game's engines read, for runs that leave the folders alone.
#include "platform/game_copy.h"

#include <chrono>
#include <random>
#include <system_error>

#include "platform/process.h"

namespace kav::platform {

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Logs, reports and viewer files are written by the engines, never read by them.
bool IsWrittenByTheTools(const std::string& lowerName) {
  return EndsWith(lowerName, ".log") || EndsWith(lowerName, ".txt") || EndsWith(lowerName, ".tmp");
}

bool IsPluginDataFolder(const std::string& lowerName) {
  return lowerName == "kavrnklt" || lowerName == "kavchrnx";
}

// The regular files of from whose names keep says, copied into to; false with the reason.
template <typename Keep>
bool CopyFiles(const fs::path& from, const fs::path& to, Keep keep, std::string& error) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) {
    error = "cannot create " + NameBytes(to) + ": " + ec.message();
    return false;
  }
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    const std::string name = NameBytes(entry.path().filename());
    if (!keep(Lower(name))) continue;
    fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing,
                  ec);
    if (ec) {
      error = "cannot read " + NameBytes(entry.path()) + ": " + ec.message();
      return false;
    }
  }
  if (ec) {
    error = "cannot list " + NameBytes(from) + ": " + ec.message();
    return false;
  }
  return true;
}

// The entry of folder whose name is lowerName in any letter case; empty when none.
fs::path EntryNamed(const fs::path& folder, const std::string& lowerName, bool wantFolder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::error_code typeError;
    const bool isFolder = entry.is_directory(typeError);
    if (isFolder == wantFolder && Lower(NameBytes(entry.path().filename())) == lowerName)
      return entry.path();
  }
  return {};
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return;
  std::random_device device;
  const auto seed =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937_64 random(seed ^ device());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / (prefix + "-" + std::to_string(random() % 100000000000ULL));
    if (fs::create_directory(candidate, ec) && !ec) {
      path_ = candidate;
      return;
    }
  }
}

TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path CopyGameForReading(const fs::path& gameFolder, const fs::path& into, std::string& error) {
  std::error_code ec;
  const fs::path game = fs::absolute(gameFolder, ec);
  const fs::path copy = into / "game";
  auto gameFiles = [](const std::string& name) { return !IsWrittenByTheTools(name); };
  if (!CopyFiles(game, copy, gameFiles, error)) return {};
  for (const auto& entry : fs::directory_iterator(game, ec)) {
    std::error_code typeError;
    const std::string name = NameBytes(entry.path().filename());
    if (entry.is_directory(typeError) && IsPluginDataFolder(Lower(name)) &&
        !CopyFiles(entry.path(), copy / entry.path().filename(), gameFiles, error))
      return {};
  }
  const fs::path parent = game.parent_path();
  if (const fs::path data = EntryNamed(parent, "data", true); !data.empty()) {
    if (!CopyFiles(data, into / data.filename(), gameFiles, error)) return {};
  }
  auto settings = [](const std::string& name) { return name == "kav.cnf"; };
  if (!CopyFiles(parent, into, settings, error)) return {};
  return copy;
}

}  // namespace kav::platform
