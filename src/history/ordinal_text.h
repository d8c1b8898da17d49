// Card numbers as the history views name them: 1st, 2nd, 3rd, 4th, 11th, 21st, 111st.
#pragma once

#include <cstdint>
#include <string>

namespace kav::history {

// n with "st" when n MOD 10 is 1 (but not for 11), "nd" for 2 (not 12), "rd" for 3 (not 13),
// "th" otherwise; only 11, 12 and 13 themselves are exceptions, so 111 gives "111st".
std::string OrdinalText(std::int64_t n);

}  // namespace kav::history
