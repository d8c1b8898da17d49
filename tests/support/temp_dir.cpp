/*
 * Creates a uniquely named folder below the system's temporary path, reads and writes files in it
 * as raw bytes, and deletes it on destruction.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <sstream>

namespace kav::testing {

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("kavtest-" + std::to_string(rd()) + std::to_string(rd()));
    // create_directory returns false when the folder already exists, so a name already taken leads
    // to another draw rather than a shared folder.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner rights come back first so that a folder a test made read-only can be emptied; passing ec
  // keeps both calls from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(std::string_view relative, std::string_view bytes) const {
  const auto p = path_ / std::filesystem::path(std::string(relative));
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(std::string_view relative) const {
  std::ifstream in(path_ / std::filesystem::path(std::string(relative)), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(std::string_view relative) const {
  return std::filesystem::exists(path_ / std::filesystem::path(std::string(relative)));
}

}  // namespace kav::testing
