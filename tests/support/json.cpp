/*
 * Reads JSON by recursive descent: Value picks the form from the first character and calls itself
 * for members and elements, all sharing one position and an ok flag that is never set back to
 * true. ParseJson hands out the tree only if ok is still true at the end. Failed lookups give a
 * reference to one shared null, so chained subscripts need no checks.
 */
#include "support/json.h"

namespace kav::testing {

namespace {

const JsonValue kNull;

struct Parser {
  const std::string& s;
  std::size_t i = 0;
  bool ok = true;

  void Blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  }
  // Skips blanks even when c does not match, but consumes only a match, so callers can probe for
  // an optional comma or bracket.
  bool Eat(char c) {
    Blanks();
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  // For example, 0xE9 takes the two-byte form and becomes C3 A9.
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  std::string String() {
    std::string out;
    if (!Eat('"')) return ok = false, out;
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (i >= s.size()) break;
      c = s[i++];
      switch (c) {
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'u':
          if (i + 4 <= s.size()) {
            AppendUtf8(out, static_cast<unsigned>(std::stoul(s.substr(i, 4), nullptr, 16)));
            i += 4;
          }
          break;
        // An escaped quote, backslash or slash stands for itself.
        default:
          out.push_back(c);
      }
    }
    // Reaching the end here means the closing quote never came.
    if (i >= s.size()) return ok = false, out;
    ++i;
    return out;
  }
  JsonValue Value() {
    JsonValue v;
    Blanks();
    if (i >= s.size()) return ok = false, v;
    const char c = s[i];
    if (c == '{') {
      ++i;
      v.type = JsonValue::Type::Object;
      // Handled before the loop, which demands a key; a comma before the closing brace therefore
      // fails in String.
      if (Eat('}')) return v;
      do {
        std::string key = String();
        if (!Eat(':')) return ok = false, v;
        // A repeated key keeps its last value.
        v.object[key] = Value();
      } while (ok && Eat(','));
      if (!Eat('}')) ok = false;
    } else if (c == '[') {
      ++i;
      v.type = JsonValue::Type::Array;
      if (Eat(']')) return v;
      do v.array.push_back(Value());
      while (ok && Eat(','));
      if (!Eat(']')) ok = false;
    } else if (c == '"') {
      v.type = JsonValue::Type::String;
      v.string = String();
    } else if (s.compare(i, 4, "true") == 0) {
      v.type = JsonValue::Type::Bool, v.boolean = true, i += 4;
    } else if (s.compare(i, 5, "false") == 0) {
      v.type = JsonValue::Type::Bool, i += 5;
    } else if (s.compare(i, 4, "null") == 0) {
      i += 4;
    } else {
      std::size_t used = 0;
      try {
        // stod stops at the first character outside the number, so "12,3" gives 12 with used = 2;
        // it throws when there is no number, leaving used at 0.
        v.number = std::stod(s.substr(i), &used);
        v.type = JsonValue::Type::Number;
      } catch (...) {
        ok = false;
      }
      i += used;
    }
    return v;
  }
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
  if (type != Type::Object) return kNull;
  auto it = object.find(key);
  return it == object.end() ? kNull : it->second;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  if (type != Type::Array || index >= array.size()) return kNull;
  return array[index];
}

std::vector<std::string> JsonValue::Strings() const {
  std::vector<std::string> out;
  // [["a","b"],"c"] gives "a" and "c"; an empty inner array gives an empty text through the shared
  // null.
  for (const auto& v : array) out.push_back(v.type == Type::Array ? v[0].string : v.string);
  return out;
}

std::vector<int> JsonValue::Ints() const {
  std::vector<int> out;
  // Fractions are cut towards zero, and elements that are not numbers give 0.
  for (const auto& v : array) out.push_back(static_cast<int>(v.number));
  return out;
}

JsonValue ParseJson(const std::string& text) {
  Parser p{text};
  JsonValue v = p.Value();
  return p.ok ? v : JsonValue();
}

}  // namespace kav::testing
