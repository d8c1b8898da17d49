// The kind of match a segment's header tells, as the contender scoring reads it.
#include "ratings/header_kinds.h"

#include "platform/text_search.h"

namespace kav::ratings {

using platform::HasText;

HeaderKind KindOf(std::string_view header) {
  HeaderKind k;
  k.noMatch = HasText(header, "Interview") || HasText(header, "Announcement");
  k.series = HasText(header, "Four Corners") || HasText(header, "Triangle");
  const bool royal = HasText(header, "Royal");
  k.sentenceOnly = !royal && !HasText(header, "Elimination");
  // The full phrase counts here: "Elimination Tables" clears sentenceOnly yet leaves eliminations
  // false.
  k.eliminations = HasText(header, "Elimination Match") || royal || k.series;
  return k;
}

const HeaderKind& KnownKindOf(HeaderKinds& kinds, std::string_view header) {
  if (const auto known = kinds.find(header); known != kinds.end()) return known->second;
  return kinds.emplace(std::string(header), KindOf(header)).first->second;
}

}  // namespace kav::ratings
