// One JSON object of the script backend's output, built field by field in the order written.
// Texts handed in are the game's Windows-1252 bytes; they come out as UTF-8 JSON strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kav::ui::script {

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped.
std::string JsonQuote(std::string_view utf8);
// A JSON string literal of Windows-1252 text.
std::string JsonText(std::string_view cp1252);

class JsonLine {
 public:
  JsonLine& Text(std::string_view key, std::string_view cp1252);
  JsonLine& Utf8Text(std::string_view key, std::string_view utf8);
  JsonLine& Int(std::string_view key, long long value);
  JsonLine& Bool(std::string_view key, bool value);
  JsonLine& Null(std::string_view key);
  // A value already written as JSON (an array or an object).
  JsonLine& Raw(std::string_view key, std::string_view json);

  // The object, without a line end.
  std::string str() const { return body_ + "}"; }

 private:
  JsonLine& Key(std::string_view key);
  std::string body_ = "{";
};

// JSON arrays of texts and of numbers.
std::string JsonTextArray(const std::vector<std::string>& cp1252);
std::string JsonIntArray(const std::vector<int>& values);

}  // namespace kav::ui::script
