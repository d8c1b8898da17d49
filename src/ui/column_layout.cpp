// A report list view's columns as a window lays them out.
#include "ui/column_layout.h"

namespace kav::ui {

// Pairs column texts with layouts by position, and replaces a list view's whole contents through
// the Dialog interface.
std::vector<Column> LaidOutColumns(std::span<const std::string> texts,
                                   std::span<const ColumnLayout> layout) {
  std::vector<Column> columns;
  columns.reserve(texts.size());
  for (std::size_t c = 0; c < texts.size(); ++c) {
    // The texts decide the number of columns: three texts with two layouts give a third column of
    // width 0, and surplus layouts are ignored.
    const ColumnLayout place = c < layout.size() ? layout[c] : ColumnLayout{};
    columns.push_back({.text = texts[c], .width = place.width, .align = place.align});
  }
  return columns;
}

void RefillListView(Dialog& d, ControlId listView, const std::vector<Column>& columns,
                    const std::vector<std::vector<std::string>>& rows) {
  d.ClearItems(listView);
  d.SetColumns(listView, columns);
  for (const auto& row : rows) d.AddRow(listView, row);
}

}  // namespace kav::ui
