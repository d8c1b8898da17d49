// Card numbers as the history views name them.
#include "history/ordinal_text.h"

namespace kav::history {

std::string OrdinalText(std::int64_t n) {
  std::string text = std::to_string(n);
  const std::int64_t last = n % 10;
  if (last == 1 && n != 11) return text + "st";
  if (last == 2 && n != 12) return text + "nd";
  if (last == 3 && n != 13) return text + "rd";
  return text + "th";
}

}  // namespace kav::history
