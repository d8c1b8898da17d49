// Plugin files are built in memory as CR LF lines and replaced atomically in one go, so that a
// failed save never leaves a half-written file.
#pragma once

#include <string>
#include <string_view>

namespace kav::database {

inline void AppendLine(std::string& bytes, std::string_view line) {
  bytes.append(line);
  bytes.append("\r\n");
}

}  // namespace kav::database
