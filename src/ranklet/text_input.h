// What the Ranklet's edit boxes and prompts hand back, read the way the tools always read typed
// text: blanks stripped at both ends, numbers taken from the start of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kav::ranklet {

// The text without its leading and trailing blanks.
std::string StripBlanks(std::string_view text);

// The number the text begins with (after leading blanks), rounded to an integer; 0 when the
// text does not begin with a number. "12abc" gives 12, "7.5" gives 8, "" and "x1" give 0.
std::int32_t LeadingNumber(std::string_view text);

// Why a brand or weight class name cannot be kept: the saved files separate their fields with
// "|" and their lines with CR LF, so a name holding one of those would come back split. The
// message names the first such character; empty when the name can be saved.
std::string UnsavableNameMessage(std::string_view name);

}  // namespace kav::ranklet
