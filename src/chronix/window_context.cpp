#include "chronix/window_context.h"

#include <charconv>

namespace kav::chronix {

void ShowTable(ui::Dialog& d, ui::ControlId listView, const history::ListTable& table) {
  d.ClearItems(listView);
  std::vector<ui::Column> columns;
  columns.reserve(table.columns.size());
  for (const auto& c : table.columns) columns.push_back({.text = c.text, .width = c.width});
  d.SetColumns(listView, columns);
  for (const auto& row : table.rows) d.AddRow(listView, row);
}

void ShowLines(ui::Dialog& d, ui::ControlId listBox, const std::vector<std::string>& lines) {
  d.ClearItems(listBox);
  for (const auto& line : lines) d.AddItem(listBox, line);
}

int RowNumber(const std::string& cell) {
  int value = 0;
  std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return value;
}

}  // namespace kav::chronix
