// Type-ahead in list boxes: letters typed in quick succession name the entry to move to, as in a
// file manager, and a pause starts a new search.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace kav::ui {

class TypeAhead {
 public:
  using Clock = std::chrono::steady_clock;
  // A letter that comes later than this after the one before starts a new search.
  static constexpr std::chrono::milliseconds kPause{1000};

  // The entry to move to when `letter` is typed at `now` with entry `current` (-1: none)
  // selected; -1 when no entry fits. Letters are compared without regard to ASCII case. The
  // letters typed so far must begin the entry: from the current entry on while they are being
  // typed, from the next one for a single letter; the same letter typed again and again steps
  // through the entries that begin with it.
  int Next(const std::vector<std::string>& items, int current, char letter, Clock::time_point now);

 private:
  std::string typed_;
  Clock::time_point last_{};
};

}  // namespace kav::ui
