// The kind of match a segment's header tells, as the contender scoring reads it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/transparent_hash.h"

namespace kav::ratings {

// What a segment's header says about it.
struct HeaderKind {
  bool noMatch = false;       // "Interview" or "Announcement"
  bool series = false;        // "Four Corners" or "Triangle"
  bool sentenceOnly = false;  // neither "Royal" nor "Elimination"
  bool eliminations = false;  // "Elimination Match", "Royal", "Four Corners" or "Triangle"
};

// The kind a header tells, from its words.
HeaderKind KindOf(std::string_view header);

// The kind of every header met in a walk: headers repeat from card to card, so each distinct
// one is read once.
using HeaderKinds =
    std::unordered_map<std::string, HeaderKind, platform::TransparentHash, std::equal_to<>>;

// The kind of header, from kinds when it was met before.
const HeaderKind& KnownKindOf(HeaderKinds& kinds, std::string_view header);

}  // namespace kav::ratings
