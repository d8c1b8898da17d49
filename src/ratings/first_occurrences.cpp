/*
 * Finds where each registered text first occurs in a line. Add sorts texts by length into a short
 * and a long group; Find searches the short ones singly and walks the line once for the long ones,
 * passing cheap filters before comparing whole texts.
 */
#include "ratings/first_occurrences.h"

#include <cstring>

namespace kav::ratings {

std::uint32_t FirstOccurrences::Prefix(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

int FirstOccurrences::Add(std::string_view text) {
  const int slot = static_cast<int>(texts_.size());
  texts_.emplace_back(text);
  if (text.empty()) return slot;
  if (text.size() < kPrefix) {
    shortTexts_.push_back(slot);
  } else {
    const std::uint32_t prefix = Prefix(text.data());
    hashes_.set(Hash(prefix));
    firstBytes_[static_cast<unsigned char>(text[0])] = true;
    long_.push_back({prefix, slot});
  }
  return slot;
}

void FirstOccurrences::Find(std::string_view line, std::vector<int>& positions) const {
  positions.assign(texts_.size(), 0);
  for (int slot : shortTexts_) {
    const auto at = line.find(texts_[slot]);
    if (at != std::string_view::npos) positions[slot] = static_cast<int>(at) + 1;
  }
  std::size_t left = long_.size();
  // Without the size test, the subtraction for the last start would wrap around on a line under
  // four bytes.
  if (left == 0 || line.size() < kPrefix) return;
  const char* data = line.data();
  const std::size_t last = line.size() - kPrefix;
  for (std::size_t i = 0; i <= last && left > 0; ++i) {
    if (!firstBytes_[static_cast<unsigned char>(data[i])]) continue;
    const std::uint32_t prefix = Prefix(data + i);
    if (!hashes_.test(Hash(prefix))) continue;
    for (const Long& l : long_) {
      // A position already set is kept, which makes the result the first occurrence and lets left
      // reach zero for an early stop.
      if (l.prefix != prefix || positions[l.slot] != 0) continue;
      const std::string& text = texts_[l.slot];
      if (line.compare(i, text.size(), text) == 0) {
        positions[l.slot] = static_cast<int>(i) + 1;
        --left;
      }
    }
  }
}

}  // namespace kav::ratings
