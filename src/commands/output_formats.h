// The exports' file formats: CSV (RFC 4180, a header row, CR LF line ends) and JSON (an array of
// objects whose keys are the columns, in column order).
#pragma once

#include <string>
#include <string_view>

#include "commands/table.h"

namespace kav::commands {

enum class Format { Csv, Json };

std::string CsvText(const Table& table);
std::string JsonText(const Table& table);
std::string FormattedText(const Table& table, Format format);

// One CSV field: quoted when it holds a quote, a comma or a line break, quotes doubled.
std::string CsvField(std::string_view text);
// A JSON string literal of UTF-8 text, control characters escaped.
std::string JsonString(std::string_view text);

}  // namespace kav::commands
