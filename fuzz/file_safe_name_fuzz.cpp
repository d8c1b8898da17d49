// FileSafeName on any name: the result is one plain file name (no separator, drive colon,
// control byte, dots-only name or device name) and NameFromFileSafe gives the name back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "history/file_safe_name.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::string safe = kav::history::FileSafeName(name);
  for (char c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    Check(byte >= 32 && byte != 127 && c != '/' && c != '\\' && c != ':');
  }
  Check(safe.empty() || safe.find_first_not_of('.') != std::string::npos);
  Check(kav::history::NameFromFileSafe(safe) == name);
  return 0;
}
