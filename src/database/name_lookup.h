// A compact hash table from name texts to numbers, for the loaders' hot paths where thousands of
// participant pieces are resolved at once. The texts are views: they must outlive the table.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace kav::database {

class NameLookup {
 public:
  NameLookup() : NameLookup(16) {}
  // Room for `expected` names without growing.
  explicit NameLookup(std::size_t expected) {
    std::size_t capacity = 16;
    while (!Roomy(expected, capacity)) capacity *= 2;
    slots_.assign(capacity, Slot{});
    names_.reserve(expected);
  }

  // Adds the name with its value unless it is already there; the value stored for the name.
  std::int32_t& Insert(std::string_view name, std::int32_t value) {
    if (!Roomy(names_.size() + 1, slots_.size())) Grow();
    const Key key = KeyOf(name);
    Slot& slot = Place(name, key);
    if (slot.entry == 0) {
      names_.push_back(name.data());
      slot = {key.head, key.tail,
              key.tag,  static_cast<std::uint32_t>(name.size()),
              value,    static_cast<std::uint32_t>(names_.size())};
    }
    return slot.value;
  }
  // The value of a name, or `missing`.
  std::int32_t Find(std::string_view name, std::int32_t missing) const {
    const Key key = KeyOf(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.tag & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.entry == 0) return missing;
      if (Matches(slot, name, key)) return slot.value;
    }
  }

 private:
  // A name's hash and the bytes that most comparisons need: names of up to sixteen bytes are
  // held whole in `head` and `tail` (the first and the last eight, overlapping; a shorter name's
  // bytes packed), so that a lookup reads one slot and compares there.
  struct Key {
    std::uint64_t head = 0, tail = 0;
    std::uint32_t tag = 0;
  };
  // Thirty-two bytes: the name's key, its size, its value and its entry (1-based, 0: a free slot)
  // in the list of the names' bytes, which only names longer than sixteen bytes need.
  struct Slot {
    std::uint64_t head = 0, tail = 0;
    std::uint32_t tag = 0;
    std::uint32_t size = 0;
    std::int32_t value = 0;
    std::uint32_t entry = 0;
  };

  // At most five eighths of the slots in use keep the probe runs short.
  static bool Roomy(std::size_t names, std::size_t capacity) { return names * 8 <= capacity * 5; }

  static Key KeyOf(std::string_view s) {
    const char* const p = s.data();
    const std::size_t n = s.size();
    Key key;
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    if (n >= 8) {
      std::memcpy(&key.head, p, 8);
      std::memcpy(&key.tail, p + n - 8, 8);
      for (std::size_t i = 8; i + 8 < n; i += 8) {  // the middle of a long name
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
      }
    } else if (n >= 4) {
      std::uint32_t first, last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      key.head = (static_cast<std::uint64_t>(last) << 32) | first;
    } else if (n > 0) {
      key.head = (static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) << 16) |
                 (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
                 static_cast<unsigned char>(p[n - 1]);
    }
    h = (h ^ key.head) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    h = (h ^ key.tail) * 0xC4CEB9FE1A85EC53ull;
    key.tag = static_cast<std::uint32_t>(h ^ (h >> 32));
    return key;
  }
  bool Matches(const Slot& slot, std::string_view name, const Key& key) const {
    if (slot.tag != key.tag || slot.size != name.size() || slot.head != key.head ||
        slot.tail != key.tail)
      return false;
    // Longer names: the bytes between the first and the last eight.
    return name.size() <= 16 ||
           std::memcmp(names_[slot.entry - 1] + 8, name.data() + 8, name.size() - 16) == 0;
  }
  Slot& Place(std::string_view name, const Key& key) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.tag & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.entry == 0 || Matches(slot, name, key)) return slot;
    }
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.entry == 0) continue;
      std::size_t i = s.tag & mask;
      while (slots_[i].entry != 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
  std::vector<const char*> names_;  // the bytes of each name, in the order they came
};

}  // namespace kav::database
