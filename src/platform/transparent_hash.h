// A hash of texts that also finds them by view, for the maps keyed by std::string.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace kav::platform {

struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace kav::platform
