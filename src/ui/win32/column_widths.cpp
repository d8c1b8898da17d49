// The widths of a list view's columns.
#include "ui/win32/column_widths.h"

#include <algorithm>
#include <cstddef>

namespace kav::ui::win32 {

std::vector<int> FitColumnWidths(const std::vector<ColumnRoom>& columns, int room) {
  std::vector<int> widths;
  int wantedTotal = 0;
  int total = 0;
  for (const ColumnRoom& c : columns) {
    const int width = c.wanted > 0 ? std::max(c.wanted, c.headerFit) : 0;
    widths.push_back(width);
    wantedTotal += std::max(c.wanted, 0);
    total += width;
  }
  if (room <= 0) return widths;
  // The widening may not push columns past the list's edge that were inside it; columns that
  // were wider than the list already do not grow wider still.
  int excess = total - std::max(wantedTotal, room);
  while (excess > 0) {
    std::size_t widest = columns.size();
    int spare = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int s = widths[i] - columns[i].headerFit;
      if (widths[i] > 0 && s > spare) {
        spare = s;
        widest = i;
      }
    }
    if (widest == columns.size()) break;  // every column shows its header and no more
    const int taken = std::min(spare, excess);
    widths[widest] -= taken;
    excess -= taken;
  }
  return widths;
}

}  // namespace kav::ui::win32
