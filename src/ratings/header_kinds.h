// The kind of match a segment's header tells, as the contender scoring reads it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_words.h"

namespace kav::ratings {

// What a segment's header says about it; headers repeat from card to card, so each distinct
// header is read once per walk.
struct HeaderKind {
  bool noMatch = false;       // "Interview" or "Announcement"
  bool series = false;        // "Four Corners" or "Triangle"
  bool sentenceOnly = false;  // neither "Royal" nor "Elimination"
  bool eliminations = false;  // "Elimination Match", "Royal", "Four Corners" or "Triangle"
};

// The kind a header tells, from its words.
HeaderKind KindOf(std::string_view header);

// The kind of every header met in a walk, looked up by the header's length first: the archive
// has few distinct headers, and they seldom share a length. Each is told from the others of its
// length by its first and last eight bytes, which for a header of up to 16 bytes are all of it.
// The look-up of a known header is small enough to be inlined where it is asked; a new header
// is added out of line.
class HeaderKinds {
 public:
  const HeaderKind& Of(std::string_view header) {
    std::uint64_t head = 0, tail;
    if (header.size() >= 8) {
      std::memcpy(&head, header.data(), 8);
      std::memcpy(&tail, header.data() + header.size() - 8, 8);
    } else {
      if (!header.empty()) std::memcpy(&head, header.data(), header.size());
      tail = head;
    }
    for (const Slot& slot : byLength_[std::min(header.size(), kBuckets - 1)]) {
      if (slot.head == head && slot.tail == tail &&
          (header.size() <= 16 || SameMiddle(slot.known->text, header)))
        return slot.known->kind;
    }
    return Add(header, head, tail);
  }

 private:
  // Whether two texts over 16 bytes, their first and last eight bytes the same, are the same
  // text: the bytes after the first eight compared eight at a time.
  static bool SameMiddle(std::string_view known, std::string_view header) {
    return known.size() == header.size() &&  // a length past the last bucket's
           platform::bytes::SameBytes(known.data() + 8, header.data() + 8, header.size() - 8);
  }

  const HeaderKind& Add(std::string_view header, std::uint64_t head, std::uint64_t tail);

  struct Known {
    std::string text;
    HeaderKind kind;
  };
  // A known header as its length's bucket lists it: its edges beside it, for one load.
  struct Slot {
    std::uint64_t head, tail;
    const Known* known;
  };
  static constexpr std::size_t kBuckets = 128;
  std::array<std::vector<Slot>, kBuckets> byLength_;
  std::deque<Known> known_;  // stays put as it grows
};

}  // namespace kav::ratings
