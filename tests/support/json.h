// A small JSON reader for the script backend's output lines in tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kav::testing {

class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<JsonValue> array;
  std::map<std::string, JsonValue> object;

  // Missing members and out-of-range elements read as null.
  const JsonValue& operator[](const std::string& key) const;
  const JsonValue& operator[](std::size_t index) const;
  std::size_t size() const { return type == Type::Array ? array.size() : object.size(); }
  bool IsNull() const { return type == Type::Null; }
  const std::string& AsString() const { return string; }
  double AsNumber() const { return number; }
  bool AsBool() const { return boolean; }
  // Array of strings (or of arrays of strings: the first level only) as texts.
  std::vector<std::string> Strings() const;
  std::vector<int> Ints() const;
};

// Parses one JSON text; malformed input gives null.
JsonValue ParseJson(const std::string& text);

}  // namespace kav::testing
