// Files the program will soon read, handed to the system's read-ahead from a thread of its own,
// so that a cold cache fills in parallel while the user looks at the window.
#pragma once

#include <filesystem>
#include <thread>
#include <vector>

namespace kav::platform {

class ReadAhead {
 public:
  ReadAhead() = default;
  explicit ReadAhead(std::vector<std::filesystem::path> files);
  ~ReadAhead();  // waits until every hint is given (each takes microseconds)
  ReadAhead(ReadAhead&&) = default;
  ReadAhead& operator=(ReadAhead&&) = delete;
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

 private:
  std::thread thread_;
};

}  // namespace kav::platform
