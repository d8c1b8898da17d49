// A report list view's columns as a window lays them out: each column's width and alignment by
// its place, beside the column texts of the table it shows.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace kav::ui {

struct ColumnLayout {
  int width = 0;  // pixels, as Column::width
  Align align = Align::Left;
};

// The columns of these texts, each with the layout at its place (width 0, left, past its end).
std::vector<Column> LaidOutColumns(std::span<const std::string> texts,
                                   std::span<const ColumnLayout> layout);

// Refills a report list view: every column and row removed, then these columns and rows.
void RefillListView(Dialog& d, ControlId listView, const std::vector<Column>& columns,
                    const std::vector<std::vector<std::string>>& rows);

}  // namespace kav::ui
