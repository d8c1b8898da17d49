// One JSON object of the script backend's output, built field by field.
#include "ui/script/json_line.h"

#include "platform/cp1252.h"

namespace kav::ui::script {

// Builds JSON text by appending to strings. Each JsonLine method has Key write the separator and
// the quoted name, then appends the value and returns the object so that calls can be chained.
// Windows-1252 text is converted to UTF-8 before JsonQuote escapes it; UTF-8 input is neither
// converted nor checked.
std::string JsonQuote(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (char c : utf8) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string JsonText(std::string_view cp1252) { return JsonQuote(platform::Cp1252ToUtf8(cp1252)); }

JsonLine& JsonLine::Key(std::string_view key) {
  // body_ starts as "{", so a length above 1 means that a field is already there and needs a comma
  // after it. Repeated keys are not detected.
  if (body_.size() > 1) body_ += ',';
  body_ += JsonQuote(key);
  body_ += ':';
  return *this;
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view cp1252) {
  Key(key).body_ += JsonText(cp1252);
  return *this;
}

JsonLine& JsonLine::Utf8Text(std::string_view key, std::string_view utf8) {
  Key(key).body_ += JsonQuote(utf8);
  return *this;
}

JsonLine& JsonLine::Int(std::string_view key, long long value) {
  Key(key).body_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::Bool(std::string_view key, bool value) {
  Key(key).body_ += value ? "true" : "false";
  return *this;
}

JsonLine& JsonLine::Null(std::string_view key) {
  Key(key).body_ += "null";
  return *this;
}

JsonLine& JsonLine::Raw(std::string_view key, std::string_view json) {
  // The value goes in unquoted and unchecked, so it must be one complete JSON value, such as
  // JsonIntArray returns.
  Key(key).body_ += json;
  return *this;
}

std::string JsonTextArray(const std::vector<std::string>& cp1252) {
  std::string out = "[";
  for (size_t i = 0; i < cp1252.size(); ++i) {
    if (i) out += ',';
    out += JsonText(cp1252[i]);
  }
  return out + "]";
}

std::string JsonIntArray(const std::vector<int>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out + "]";
}

}  // namespace kav::ui::script
