// What the Chronix windows share.
#include "chronix/window_context.h"

#include <charconv>

namespace kav::chronix {

// Replaces the whole content of the windows' list controls, and reads row numbers back from cells.
void ShowTable(ui::Dialog& d, ui::ControlId listView, const database::ListTable& table,
               std::span<const ui::ColumnLayout> layout) {
  ui::RefillListView(d, listView, ui::LaidOutColumns(table.columns, layout), table.rows);
}

void ShowLines(ui::Dialog& d, ui::ControlId listBox, const std::vector<std::string>& lines) {
  d.ClearItems(listBox);
  for (const auto& line : lines) d.AddItem(listBox, line);
}

int RowNumber(const std::string& cell) {
  // Stays 0 when from_chars fails; "12" and "12a" both give 12.
  int value = 0;
  std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return value;
}

}  // namespace kav::chronix
