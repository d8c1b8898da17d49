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
  // Room for `expected` names without growing.
  explicit NameLookup(std::size_t expected = 16) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    slots_.assign(capacity, Slot{});
    names_.reserve(expected);
  }

  // Adds the name with its value unless it is already there; the value stored for the name.
  std::int32_t& Insert(std::string_view name, std::int32_t value) {
    if ((names_.size() + 1) * 2 > slots_.size()) Grow();
    const std::uint32_t tag = Tag(name);
    Slot& slot = Place(name, tag);
    if (slot.entry == 0) {
      names_.push_back({name, value});
      slot = {tag, static_cast<std::uint32_t>(names_.size())};
    }
    return names_[slot.entry - 1].value;
  }
  // The value of a name, or `missing`.
  std::int32_t Find(std::string_view name, std::int32_t missing) const {
    const std::uint32_t tag = Tag(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.entry == 0) return missing;
      if (slot.tag == tag && Same(names_[slot.entry - 1].name, name))
        return names_[slot.entry - 1].value;
    }
  }

 private:
  // Eight bytes per slot keep the table small enough to stay in the cache: the name's hash and
  // its entry (1-based, 0: a free slot).
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t entry = 0;
  };
  struct Named {
    std::string_view name;
    std::int32_t value;
  };
  // Equal texts; names of up to sixteen bytes are compared in two overlapping reads, without a
  // library call.
  static bool Same(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8 || n > 16) return a == b;
    std::uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.data(), 8);
    std::memcpy(&b0, b.data(), 8);
    std::memcpy(&a1, a.data() + n - 8, 8);
    std::memcpy(&b1, b.data() + n - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  // Eight bytes at a time, the last eight (or the few bytes of a short name) read at once:
  // names are short, and this runs for every participant piece.
  static std::uint32_t Tag(std::string_view s) {
    const char* const p = s.data();
    const std::size_t n = s.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    std::uint64_t tail = 0;
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
      }
      std::memcpy(&tail, p + n - 8, 8);
    } else if (n >= 4) {
      std::uint32_t first, last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      tail = (static_cast<std::uint64_t>(last) << 32) | first;
    } else if (n > 0) {
      tail = (static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) << 16) |
             (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
             static_cast<unsigned char>(p[n - 1]);
    }
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }
  Slot& Place(std::string_view name, std::uint32_t tag) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.entry == 0 || (slot.tag == tag && Same(names_[slot.entry - 1].name, name)))
        return slot;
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
  std::vector<Named> names_;
};

}  // namespace kav::database
