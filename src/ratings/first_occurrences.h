// The first occurrence of each of a fixed set of texts in a line, found in one pass over the line:
// the scoring looks for every contender's name in every result of the archive.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kav::ratings {

class FirstOccurrences {
 public:
  // Adds a text to look for; returns its slot. An empty text is never found.
  int Add(std::string_view text);
  int Size() const { return static_cast<int>(texts_.size()); }

  // positions[slot] = 1-based index of the text's first occurrence in line, 0 when it does not
  // occur (exactly what line.find gives, plus one).
  void Find(std::string_view line, std::vector<int>& positions) const;

 private:
  static constexpr std::size_t kPrefix = 4;
  static std::uint32_t Prefix(const char* p);
  static std::uint16_t Hash(std::uint32_t prefix) {
    return static_cast<std::uint16_t>((prefix * 2654435761u) >> 16);
  }
  struct Long {
    std::uint32_t prefix;
    int slot;
  };
  std::vector<std::string> texts_;
  std::vector<int> shortTexts_;  // slots of texts shorter than the prefix, searched on their own
  std::vector<Long> long_;       // the others, found through their first four characters
  std::bitset<65536> hashes_;
  std::array<bool, 256> firstBytes_{};  // the first characters of the long texts
};

}  // namespace kav::ratings
