// The exports' file formats.
#include "commands/output_formats.h"

#include <cstdio>

namespace kav::commands {

// Turns a table into CSV or JSON text. Both writers walk the columns rather than the cells, so a
// row shorter than the header is filled up with empty fields, or with "" and null in JSON, and
// surplus cells are dropped.
std::string CsvField(std::string_view text) {
  if (text.find_first_of("\",\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
    // control characters; the unsigned copy keeps them out of it.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + '"';
}

std::string CsvText(const Table& table) {
  std::string out;
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    out += (i ? "," : "") + CsvField(table.columns[i].key);
  out += "\r\n";
  for (const auto& row : table.rows) {
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      if (i) out += ',';
      if (i < row.size()) out += CsvField(row[i]);
    }
    out += "\r\n";
  }
  return out;
}

std::string JsonText(const Table& table) {
  std::string out = "[";
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    out += r ? ",\n  {" : "\n  {";
    const auto& row = table.rows[r];
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      const std::string cell = i < row.size() ? row[i] : std::string();
      out += (i ? ", " : "") + JsonString(table.columns[i].key) + ": ";
      // Number cells go out exactly as they are, so a table builder must supply valid JSON such as
      // "-3". The same path writes the true and false of a title's "current" column as booleans.
      if (!table.columns[i].number)
        out += JsonString(cell);
      else
        out += cell.empty() ? "null" : cell;
    }
    out += '}';
  }
  out += table.rows.empty() ? "]\n" : "\n]\n";
  return out;
}

std::string FormattedText(const Table& table, Format format) {
  return format == Format::Csv ? CsvText(table) : JsonText(table);
}

}  // namespace kav::commands
