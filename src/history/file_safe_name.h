// How names from the archive become file names in the history folder, and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kav::history {

// The name as one file name inside the history folder. A double quote becomes two apostrophes;
// everything a file name cannot safely hold (path separators, a drive colon, control bytes,
// the characters Windows refuses, a name made of dots only, a device name such as "CON") and
// the escape character "%" itself are written as "%" and two hex digits. An apostrophe next to
// another apostrophe or a double quote is escaped too, so that the encoding stays reversible.
std::string FileSafeName(std::string_view name);

// A hash of FileSafeName(name) with its ASCII letters lowered (names that differ only so name one
// file), computed without building the text: a roster name may be megabytes long.
std::uint64_t LowerFileSafeNameHash(std::string_view name);

// Undoes FileSafeName exactly: two apostrophes become a double quote, "%" with two hex digits
// becomes that byte; anything else is kept.
std::string NameFromFileSafe(std::string_view fileName);

}  // namespace kav::history
