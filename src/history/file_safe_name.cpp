// How names from the archive become file names in the history folder, and back.
#include "history/file_safe_name.h"

#include <array>
#include <cstdint>

namespace kav::history {

namespace {

// Turns a name into text that can stand as a Windows file name, and back again without loss. One
// writer makes the characters and hands them to whatever has a push_back, either a string or a
// running hash, so the text and its hash follow the same rules. Decoding relies on two of them: a
// percent sign is itself escaped, and two apostrophes in a row stand only for a double quote.
constexpr char kHex[] = "0123456789ABCDEF";

template <typename Out>
void AppendEscape(Out& out, char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  out.push_back('%');
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 15]);
}

bool NeedsEscape(char c) {
  // Compared unsigned, since where char is signed a byte from 128 up would be negative and count
  // as a control character.
  const auto byte = static_cast<std::uint8_t>(c);
  if (byte < 32 || byte == 127) return true;
  switch (c) {
    case '%':
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return false;
  }
}

bool IsQuoteLike(char c) { return c == '\'' || c == '"'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Windows opens a device, not a file, for these base names whatever the extension.
bool IsDeviceName(std::string_view name) {
  // Cut at the first dot, then freed of trailing blanks, so "con .txt" is tested as "CON".
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper.push_back(Upper(c));
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (auto device : kPlain)
    if (upper == device) return true;
  if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
      upper[3] >= '1' && upper[3] <= '9')
    return true;
  return false;
}

bool OnlyDots(std::string_view name) {
  return !name.empty() && name.find_first_not_of('.') == std::string_view::npos;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Writes FileSafeName's characters to `out` one by one (push_back): the text itself, or, for
// the parse's grouping of a whole roster, a hash of it without the text.
template <typename Out>
void WriteFileSafeName(std::string_view name, Out& out) {
  // Escaping the first character alone is enough to break the match: "CON" becomes "%43ON" and
  // ".." becomes "%2E.".
  const bool escapeFirst = OnlyDots(name) || IsDeviceName(name);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i == 0 && escapeFirst) {
      AppendEscape(out, c);
    } else if (c == '"') {
      out.push_back('\'');
      out.push_back('\'');
    } else if (c == '\'') {
      // An apostrophe beside another quote mark is escaped, or it would read back as part of a
      // double quote: two in a row become "%27%27", while the one in "O'Neil" stays.
      const bool nextToQuote =
          (i > 0 && IsQuoteLike(name[i - 1])) || (i + 1 < name.size() && IsQuoteLike(name[i + 1]));
      if (nextToQuote)
        AppendEscape(out, c);
      else
        out.push_back(c);
    } else if (NeedsEscape(c)) {
      AppendEscape(out, c);
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace

std::string FileSafeName(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 8);
  WriteFileSafeName(name, out);
  return out;
}

// Names whose file names differ only in the case of A to Z hash alike. Different names can also
// share a hash, so equal hashes alone do not prove equal file names.
std::uint64_t LowerFileSafeNameHash(std::string_view name) {
  struct LowerHash {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    void push_back(char c) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      hash ^= static_cast<std::uint8_t>(c);
      hash *= 1099511628211ull;
    }
  } out;
  WriteFileSafeName(name, out);
  return out.hash;
}

std::string NameFromFileSafe(std::string_view fileName) {
  std::string out;
  out.reserve(fileName.size());
  for (std::size_t i = 0; i < fileName.size(); ++i) {
    const char c = fileName[i];
    // A pair is used up together, so four apostrophes give two double quotes; a single one falls
    // through and stands for itself.
    if (c == '\'' && i + 1 < fileName.size() && fileName[i + 1] == '\'') {
      out.push_back('"');
      ++i;
    } else if (c == '%' && i + 2 < fileName.size() && HexValue(fileName[i + 1]) >= 0 &&
               HexValue(fileName[i + 2]) >= 0) {
      // "%43" gives 4 * 16 + 3 = 67, the letter C. A percent sign without two hex digits after it
      // is kept as it is.
      out.push_back(static_cast<char>(HexValue(fileName[i + 1]) * 16 + HexValue(fileName[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace kav::history
