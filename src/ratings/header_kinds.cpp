#include "ratings/header_kinds.h"

#include "ratings/text_find.h"

namespace kav::ratings {

HeaderKind KindOf(std::string_view header) {
  HeaderKind k;
  k.noMatch = ContainsText(header, "Interview") || ContainsText(header, "Announcement");
  k.series = ContainsText(header, "Four Corners") || ContainsText(header, "Triangle");
  const bool royal = ContainsText(header, "Royal");
  k.sentenceOnly = !royal && !ContainsText(header, "Elimination");
  k.eliminations = ContainsText(header, "Elimination Match") || royal || k.series;
  return k;
}

}  // namespace kav::ratings
