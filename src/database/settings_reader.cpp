// The game's settings files (kav.cnf).
#include "database/settings_reader.h"

namespace kav::database {

namespace {

// The shift of the byte at 1-based position i of a plain line of length n: 1 to 7, so that a
// printable byte never becomes a line end or the end-of-file byte.
unsigned char Shift(std::size_t i, std::size_t n) {
  // For a line of length 4, position 1 gives 1 + 7 % 7 = 1 and position 2 gives 1 + 10 % 7 = 4.
  return static_cast<unsigned char>(1 + (3 * i + n) % 7);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string_view TrimSpaces(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Only the line's letters are lowered here, so the caller must pass the key in lower case already.
bool StartsWithKey(std::string_view line, std::string_view searchKey) {
  if (line.size() < searchKey.size()) return false;
  for (std::size_t i = 0; i < searchKey.size(); ++i)
    if (Lower(line[i]) != searchKey[i]) return false;
  return true;
}

}  // namespace

std::string ScrambleLine(std::string_view text, ScrambleDirection direction) {
  const bool scrambled = !text.empty() && text.front() == '_';
  if (direction == ScrambleDirection::Scramble) {
    if (scrambled) return std::string(text);
    std::string out = "_";
    out.reserve(text.size() + 1);
    // "ab" has length 2, so its shifts are 6 and 2 and the result is "_gd".
    for (std::size_t i = 0; i < text.size(); ++i)
      out.push_back(
          static_cast<char>(static_cast<unsigned char>(text[i]) + Shift(i + 1, text.size())));
    return out;
  }
  if (!scrambled) return std::string(text);
  const std::string_view body = text.substr(1);
  std::string out;
  out.reserve(body.size());
  // The length must be that of the body without "_", since the shifts were computed from the plain
  // line's length.
  for (std::size_t i = 0; i < body.size(); ++i)
    out.push_back(
        static_cast<char>(static_cast<unsigned char>(body[i]) - Shift(i + 1, body.size())));
  return out;
}

std::vector<std::string> ReadSettings(platform::FileSystem& fs, std::string_view fileName,
                                      std::initializer_list<std::string_view> keys) {
  // With "=" made part of the search key, a key cannot match a longer one that merely begins with
  // it.
  std::vector<std::string> searchKeys;
  for (std::string_view key : keys) {
    std::string k;
    for (char c : key) k.push_back(Lower(c));
    searchKeys.push_back(k + "=");
  }
  std::vector<std::string> values(searchKeys.size());
  std::vector<bool> found(searchKeys.size(), false);
  // Counts the keys still without a value, so that reading stops once the last is found.
  std::size_t open = searchKeys.size();

  // Has to come before the open, so that a missing file exists by then.
  fs.Touch(fileName);
  platform::TextReader reader = fs.OpenText(fileName);
  while (open > 0 && !reader.AtEnd()) {
    std::string line = reader.ReadLine();
    // The test looks at the untrimmed line, so a line with a blank before its "_" is taken as
    // plain text.
    if (!line.empty() && line.front() == '_')
      line = ScrambleLine(line, ScrambleDirection::Unscramble);
    const std::string_view trimmed = TrimSpaces(line);
    for (std::size_t k = 0; k < searchKeys.size(); ++k) {
      // The flag, not an empty value, marks a key as done: "key=" counts as found, and a later
      // line with the same key does not replace it.
      if (found[k] || !StartsWithKey(trimmed, searchKeys[k])) continue;
      values[k] = std::string(trimmed.substr(searchKeys[k].size()));
      found[k] = true;
      --open;
    }
  }
  return values;
}

std::string ReadSetting(platform::FileSystem& fs, std::string_view fileName, std::string_view key) {
  // ReadSettings returns one value per key, found or not, so front() always has an element.
  return ReadSettings(fs, fileName, {key}).front();
}

}  // namespace kav::database
