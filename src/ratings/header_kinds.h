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
class HeaderKinds {
 public:
  const HeaderKind& Of(std::string_view header) {
    const std::size_t bucket = std::min(header.size(), kBuckets - 1);
    const std::uint64_t head = Edge(header, 0), tail = Edge(header, header.size() - 8);
    for (const Known* known : byLength_[bucket]) {
      if (known->head == head && known->tail == tail &&
          (header.size() <= 16 || known->text == header))
        return known->kind;
    }
    known_.push_back({std::string(header), head, tail, KindOf(header)});
    byLength_[bucket].push_back(&known_.back());
    return known_.back().kind;
  }

 private:
  // Eight bytes of the header from `at` (clamped to its start), or all of a shorter one.
  static std::uint64_t Edge(std::string_view header, std::size_t at) {
    std::uint64_t word = 0;
    if (header.size() >= 8) {
      std::memcpy(&word, header.data() + std::min(at, header.size() - 8), 8);
    } else {
      std::memcpy(&word, header.data(), header.size());
    }
    return word;
  }

  struct Known {
    std::string text;
    std::uint64_t head, tail;
    HeaderKind kind;
  };
  static constexpr std::size_t kBuckets = 128;
  std::array<std::vector<const Known*>, kBuckets> byLength_;
  std::deque<Known> known_;  // stays put as it grows
};

}  // namespace kav::ratings
