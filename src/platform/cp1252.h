// The game's single-byte Windows-1252 text and UTF-8, converted at the user interface's edge.
#pragma once

#include <string>
#include <string_view>

namespace kav::platform {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters without a Windows-1252 form, and malformed UTF-8, become "?".
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace kav::platform
