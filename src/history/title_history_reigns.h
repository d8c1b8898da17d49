// A wrestler's reigns of one title, read from the title's expanded log: the lines the titles held
// show for that title.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_reader.h"

namespace kav::history {

// The count and the word, with an "s" unless the count is 1: "1 reign", "3 defenses".
std::string CountText(std::int64_t count, std::string_view word);

// Appends the lines of the wrestler's reigns of the title, as the title's expanded log (its bytes
// as read from the file) tells them: for each reign how it was won, from whom, how it ended and
// its defenses; nothing when the wrestler never held it. Finds the wrestler's entries by one
// search of the log for the name and reads only them and the entries around them that say where
// a reign came from.
void AppendReigns(std::string_view logBytes, std::string_view wrestler, std::string_view title,
                  std::vector<std::string>& out);

// The same by reading every entry of the log in turn: the plain form, kept as the tests' oracle.
void AppendReignsEntryByEntry(platform::TextReader& log, std::string_view wrestler,
                              std::string_view title, std::vector<std::string>& out);

}  // namespace kav::history
