// The names of the folders that cleaners delete.
#include "platform/folder_cleaner.h"

#include <charconv>

namespace kav::platform {

std::string MovedFolderName(std::string_view name, int cleanerId) {
  return std::string(name) + std::string(kMovedFolderMark) + std::to_string(cleanerId);
}

int MovedFolderCleaner(std::string_view name, std::string_view entry) {
  const std::size_t prefix = name.size() + kMovedFolderMark.size();
  if (entry.size() <= prefix || entry.substr(0, name.size()) != name ||
      entry.substr(name.size(), kMovedFolderMark.size()) != kMovedFolderMark)
    return 0;
  const std::string_view digits = entry.substr(prefix);
  int id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  return error == std::errc() && end == digits.data() + digits.size() && id > 0 ? id : 0;
}

bool IsPlainFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace kav::platform
