/*
 * Gives the hints one after another on a thread that owns its path list.
 */
#include "platform/read_ahead.h"

#include "platform/process.h"

namespace kav::platform {

ReadAhead::ReadAhead(std::vector<std::filesystem::path> files)
    : thread_([files = std::move(files)] {
        for (const std::filesystem::path& file : files) HintReadAhead(file);
      }) {}

ReadAhead::~ReadAhead() {
  // A default-constructed or moved-from object has no thread, and join would throw.
  if (thread_.joinable()) thread_.join();
}

}  // namespace kav::platform
