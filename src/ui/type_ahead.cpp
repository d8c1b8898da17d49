// Type-ahead in list boxes.
#include "ui/type_ahead.h"

#include <algorithm>

namespace kav::ui {

namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool BeginsWith(std::string_view entry, std::string_view prefix) {
  if (entry.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Fold(entry[i]) != Fold(prefix[i])) return false;
  return true;
}

// The first entry from `first` on, round the end to the start, that begins with prefix.
int FindFrom(const std::vector<std::string>& items, int first, std::string_view prefix) {
  const int count = static_cast<int>(items.size());
  for (int step = 0; step < count; ++step) {
    const int i = (first + step) % count;
    if (BeginsWith(items[static_cast<std::size_t>(i)], prefix)) return i;
  }
  return -1;
}

}  // namespace

int TypeAhead::Next(const std::vector<std::string>& items, int current, char letter,
                    Clock::time_point now) {
  if (typed_.empty() || now - last_ > kPause) typed_.clear();
  last_ = now;
  typed_.push_back(letter);
  if (items.empty()) return -1;
  const int count = static_cast<int>(items.size());
  const int here = std::clamp(current, -1, count - 1);
  // The entry selected still fits the letters typed so far: it stays, unless a single letter
  // starts the search, which moves on to the next entry.
  if (typed_.size() > 1) {
    const int found = FindFrom(items, std::max(here, 0), typed_);
    if (found >= 0) return found;
    // "aaa": no entry begins with the letters, all alike; the letter steps through its entries.
    const bool alike = std::all_of(typed_.begin(), typed_.end(),
                                   [&](char c) { return Fold(c) == Fold(typed_[0]); });
    if (!alike) return -1;
  }
  return FindFrom(items, here + 1, std::string_view(&letter, 1));
}

}  // namespace kav::ui
