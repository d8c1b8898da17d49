// Every occurrence of a fixed set of texts in a card file, found in one pass over its bytes: the
// contender scoring looks for the title's note and the entries' names in the whole archive on
// every title selection, and reads in full only the few segments that hold one.
//
// Where the processor has 32-byte vectors, each position of the bytes is tested against the first
// four characters of all texts at once: every text is put in one of eight groups, and for each of
// the four characters two 16-entry tables (by its low and its high four bits) give the groups
// whose texts may have it there. A position that some group passes is compared with that group's
// texts. Elsewhere each text is looked for on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kav::ratings {

class TextOccurrences {
 public:
  TextOccurrences();

  // Adds a text to look for and returns its number (the same number when it was added before);
  // an empty text is never found and gets -1.
  int Add(std::string_view text);
  int Size() const { return static_cast<int>(texts_.size()); }

  struct Occurrence {
    std::size_t start;
    int text;
  };
  // Every occurrence of every text in bytes, by ascending start (overlapping ones included).
  // Replaces the contents of found.
  void Find(std::string_view bytes, std::vector<Occurrence>& found) const;
  // The same, each text looked for on its own: what processors without the vectors do (tests
  // compare the two).
  void FindOneByOne(std::string_view bytes, std::vector<Occurrence>& found) const;

 private:
  static constexpr int kGroups = 8;
  static constexpr int kMaxLead = 4;  // characters tested at once
  void Prepare();
  void FindWide(std::string_view bytes, std::vector<Occurrence>& found) const;
  void CompareGroups(std::string_view bytes, std::size_t start, unsigned groups,
                     std::vector<Occurrence>& found) const;

  // A text's first eight characters (fewer when it is shorter) as one word, for a quick compare.
  struct Head {
    std::uint64_t bytes = 0;
    std::uint64_t mask = 0;
  };

  bool wide_ = false;  // the processor has the 32-byte vectors
  std::vector<std::string> texts_;
  int lead_ = 0;  // characters tested at once: min(4, the shortest text's length)
  // [character][low or high four bits, twice (once per 16-byte half)]: the groups that pass.
  alignas(32) std::uint8_t low_[kMaxLead][32] = {};
  alignas(32) std::uint8_t high_[kMaxLead][32] = {};
  std::array<std::vector<int>, kGroups> groupTexts_;
  std::vector<Head> heads_;  // by text number
};

}  // namespace kav::ratings
