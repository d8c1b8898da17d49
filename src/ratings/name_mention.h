// Whether a name found inside a result sentence really names a participant there, judged by the
// words right after and right before it.
#pragma once

#include <string_view>

#include "platform/file_system.h"

namespace kav::ratings {

// position: the 1-based index in text at which a name of nameLength characters was found. True
// when what follows the name (the end of the text, ",", ")" or a result word such as "pinned")
// and what precedes it (the start of the text, ", ", "(" or a word such as "defeated") fit the
// result grammar. Its findings go to "log2.txt".
bool VerifyNameMention(platform::FileSystem& fs, std::string_view text, int nameLength,
                       int position);
// The same for callers that judge many names: log2 is the handle of "log2.txt", null until the
// first finding is written there and then kept for the next calls.
bool VerifyNameMention(platform::FileSystem& fs, platform::FileSystem::LogHandle& log2,
                       std::string_view text, int nameLength, int position);

}  // namespace kav::ratings
