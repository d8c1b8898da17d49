// A report list view's content as plain data: its columns and the cell texts of its rows.
#pragma once

#include <string>
#include <vector>

namespace kav::history {

struct TableColumn {
  std::string text;
  int width = 0;  // dialog units as the window lays them out
};

struct ListTable {
  std::vector<TableColumn> columns;
  std::vector<std::vector<std::string>> rows;  // one text per column present
};

}  // namespace kav::history
