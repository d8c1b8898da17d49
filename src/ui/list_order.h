// The order of sorted list boxes, shared by every backend so that a sorted list reads the same
// on the desktop and in scripts: letters compared without regard to ASCII case, ties broken by
// the bytes themselves. A new entry goes after the entries it ties with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kav::ui {

// Negative, 0 or positive as a sorts before, with or after b.
int CompareListEntries(std::string_view a, std::string_view b);
// Where a sorted list inserts text: after every entry that does not sort after it.
int SortedInsertIndex(const std::vector<std::string>& items, std::string_view text);

}  // namespace kav::ui
