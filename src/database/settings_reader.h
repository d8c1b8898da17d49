// The game's settings files (kav.cnf): key=value lines, some of them scrambled. A scrambled
// line starts with "_"; the bytes after it are the line's bytes, each shifted by an amount that
// depends on its position and on the line's length (the rule is in docs/formats.md).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kav::database {

enum class ScrambleDirection { Scramble, Unscramble };

// Scrambling adds the shifts and puts "_" in front; unscrambling removes the "_" and the
// shifts. A text already in the wanted form (scrambling one that begins with "_", unscrambling
// one that does not) comes back unchanged. Every byte value round-trips.
std::string ScrambleLine(std::string_view text, ScrambleDirection direction);

// The value of a key: the rest of the first line that starts (after its leading blanks, and
// after unscrambling a line that begins with "_") with the key in any letter case followed
// directly by "=", without the line's trailing blanks; empty when no line holds the key. A
// missing file is created empty.
std::string ReadSetting(platform::FileSystem& fs, std::string_view fileName, std::string_view key);
// Several keys from one read of the file, each value as ReadSetting gives it.
std::vector<std::string> ReadSettings(platform::FileSystem& fs, std::string_view fileName,
                                      std::initializer_list<std::string_view> keys);

}  // namespace kav::database
