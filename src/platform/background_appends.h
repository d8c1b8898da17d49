// Appends to files on worker threads, so that the page-cache copies of a writer's many files
// run beside the work that makes their bytes. Each file always goes to the same worker, so its
// appends reach it in the order they were handed over; the written blocks come back for reuse.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/append_buffer.h"

namespace kav::platform {

class BackgroundAppends {
 public:
  explicit BackgroundAppends(unsigned workers);
  ~BackgroundAppends();  // waits for every append
  BackgroundAppends(const BackgroundAppends&) = delete;
  BackgroundAppends& operator=(const BackgroundAppends&) = delete;

  unsigned Workers() const { return static_cast<unsigned>(lanes_.size()); }

  // Appends the blocks' bytes to the file at path (created when missing) on worker `lane`
  // (taken modulo the workers). The blocks' capacity counts as in flight until they come back.
  void Append(std::filesystem::path path, std::vector<TextBlock> blocks, unsigned lane);

  // The blocks written since the last call; with wait, waits until at least one block is back
  // when any is in flight.
  std::vector<TextBlock> TakeWritten(bool wait);
  std::size_t InFlight();  // the capacity of the blocks not yet back

  // Waits until every append handed over is written; false when any failed since the last call.
  bool Wait();

 private:
  struct Job {
    std::filesystem::path path;
    std::vector<TextBlock> blocks;
  };
  struct Lane {
    std::deque<Job> jobs;
    std::condition_variable ready;
    std::thread thread;
  };

  void Run(Lane& lane);

  std::mutex mutex_;
  std::condition_variable returned_;  // blocks came back, or a lane ran empty
  std::vector<std::unique_ptr<Lane>> lanes_;
  std::vector<TextBlock> written_;
  std::size_t inFlight_ = 0;
  std::size_t busy_ = 0;  // jobs handed over and not yet written
  bool failed_ = false;
  bool stopping_ = false;
};

}  // namespace kav::platform
