// The order of sorted list boxes, shared by every backend.
#include "ui/list_order.h"

#include <algorithm>

namespace kav::ui {

namespace {
// Orders list entries without regard to ASCII case and finds where a new one belongs.
// SortedInsertIndex does a binary search with CompareListEntries, so the items must already be in
// that order.
unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
}  // namespace

int CompareListEntries(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldAscii(static_cast<unsigned char>(a[i]));
    const unsigned char y = FoldAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Only entries that differ at most in ASCII case get here: "Abc" goes before "abc", as 'A' is 65
  // and 'a' is 97.
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

int SortedInsertIndex(const std::vector<std::string>& items, std::string_view text) {
  const auto at = std::upper_bound(
      items.begin(), items.end(), text,
      [](std::string_view t, const std::string& item) { return CompareListEntries(t, item) < 0; });
  return static_cast<int>(at - items.begin());
}

}  // namespace kav::ui
