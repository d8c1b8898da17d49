// A table as an engine returns it for a report list view: its column texts and the cell texts of
// its rows; the window that shows it lays the columns out.
#pragma once

#include <string>
#include <vector>

namespace kav::database {

struct ListTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;  // one text per column
};

}  // namespace kav::database
