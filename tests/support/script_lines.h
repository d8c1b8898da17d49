// Scripts for the script backend built from named control ids: Line("click", id::kExit) is
// "click 1028\n", and Script joins such lines with literal ones.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "ui/dialog_template.h"

namespace kav::testing {

// One action on a control; `rest` (an item number or a quoted text) follows the id.
inline std::string Line(std::string_view action, ui::ControlId id, std::string_view rest = {}) {
  std::string line(action);
  line.append(" ").append(std::to_string(id));
  if (!rest.empty()) line.append(" ").append(rest);
  line.append("\n");
  return line;
}

inline std::string Script(std::initializer_list<std::string> lines) {
  std::string script;
  for (const std::string& line : lines) script += line;
  return script;
}

}  // namespace kav::testing
