// An export's content as plain data: named columns, each text or number, and rows of UTF-8 cells.
#pragma once

#include <string>
#include <vector>

namespace kav::commands {

struct Column {
  std::string key;      // the CSV header and the JSON key
  bool number = false;  // JSON writes the cell as a number (an empty cell as null)
};

struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;  // one cell per column
};

}  // namespace kav::commands
