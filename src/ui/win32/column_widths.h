// The widths of a list view's columns: the widths the window asks for, each widened to show its
// header text whole, and the widening taken back from columns with room to spare so that
// columns which fitted the list still fit it.
#pragma once

#include <vector>

namespace kav::ui::win32 {

struct ColumnRoom {
  int wanted = 0;     // pixels at the window's DPI; 0 keeps the column hidden
  int headerFit = 0;  // pixels the header text needs
};

// room: the width the columns have in the list (0: no limit).
std::vector<int> FitColumnWidths(const std::vector<ColumnRoom>& columns, int room);

}  // namespace kav::ui::win32
