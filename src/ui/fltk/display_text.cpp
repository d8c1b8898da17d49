// Texts cross between Windows-1252 and FLTK's UTF-8 here, and nowhere else.
#include "ui/fltk/display_text.h"

#include <cctype>

#include "platform/cp1252.h"

namespace kav::ui::fltk {

// Line ends are settled before the encoding changes: "a\r\nb\rc" becomes "a\nb\nc", and a lone LF
// passes through as it is.
std::string ToDisplay(std::string_view cp1252) {
  std::string lines;
  lines.reserve(cp1252.size());
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    if (cp1252[i] == '\r') {
      lines.push_back('\n');
      // Steps over the LF of a pair, which would otherwise show as a second, empty line.
      if (i + 1 < cp1252.size() && cp1252[i + 1] == '\n') ++i;
    } else {
      lines.push_back(cp1252[i]);
    }
  }
  return platform::Cp1252ToUtf8(lines);
}

std::string FromDisplay(std::string_view utf8) { return platform::Utf8ToCp1252(utf8); }

std::string FromDisplayLines(std::string_view utf8) {
  std::string bytes = platform::Utf8ToCp1252(utf8);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (char c : bytes) {
    // Expects line ends of LF alone, the form ToDisplay gives.
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// A lost character turns into "?", so the count of question marks rises: a Greek omega followed by
// "?" has one before and two after. A "?" the user typed counts on both sides.
bool Cp1252CanHold(std::string_view utf8) {
  const std::string bytes = platform::Utf8ToCp1252(utf8);
  std::size_t asked = 0;
  for (char c : utf8)
    if (c == '?') ++asked;
  std::size_t got = 0;
  for (char c : bytes)
    if (c == '?') ++got;
  return got == asked;
}

std::string EscapeAmpersands(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    out.push_back(c);
    if (c == '&') out.push_back('&');
  }
  return out;
}

char MnemonicOf(std::string_view label) {
  // Stops one byte early so that label[i + 1] exists; a "&" at the very end marks nothing.
  for (std::size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != '&') continue;
    if (label[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(label[i + 1])));
  }
  return 0;
}

}  // namespace kav::ui::fltk
