/*
 * Reads a header's match kind from its words and stores each new header with its kind for later
 * look-ups.
 */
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
  // The full phrase counts here: "Elimination Tables" clears sentenceOnly yet leaves eliminations
  // false.
  k.eliminations = HasText(header, "Elimination Match") || royal || k.series;
  return k;
}

const HeaderKind& HeaderKinds::Add(std::string_view header, std::uint64_t head,
                                   std::uint64_t tail) {
  known_.push_back({std::string(header), KindOf(header)});
  // Lengths of 127 and more share the last bucket.
  byLength_[std::min(header.size(), kBuckets - 1)].push_back({head, tail, &known_.back()});
  return known_.back().kind;
}

}  // namespace kav::ratings
