// The script parser on any text: every line becomes an action or an error with its line
// number, and nothing it keeps points outside the script.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/script/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  int previous = 0;
  for (const auto& line : kav::ui::script::ParseScript(text)) {
    // Lines come in order, once each, numbered within the script.
    if (line.line <= previous || line.line > lines) std::abort();
    previous = line.line;
    if (!line.action && line.error.empty()) std::abort();
    if (line.action && line.action->text && line.action->text->size() > size) std::abort();
  }
  return 0;
}
