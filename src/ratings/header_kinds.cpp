#include "ratings/header_kinds.h"

#include "platform/text_find.h"

namespace kav::ratings {

using platform::HasText;

HeaderKind KindOf(std::string_view header) {
  HeaderKind k;
  k.noMatch = HasText(header, "Interview") || HasText(header, "Announcement");
  k.series = HasText(header, "Four Corners") || HasText(header, "Triangle");
  const bool royal = HasText(header, "Royal");
  k.sentenceOnly = !royal && !HasText(header, "Elimination");
  k.eliminations = HasText(header, "Elimination Match") || royal || k.series;
  return k;
}

}  // namespace kav::ratings
