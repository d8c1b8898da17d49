/*
 * Appends lists of blocks to files on worker threads, one thread and one job queue to a lane.
 * Append queues a job, Run writes it with the lock released, and the blocks a pool would keep come
 * back through TakeWritten. One mutex guards the queues, counters and results. Jobs keep their
 * order within a lane but not across lanes, so ordered appends to one file need the same lane.
 */
#include "platform/background_appends.h"

#include <string_view>

#include "platform/process.h"

namespace kav::platform {

namespace {

bool AppendBlocks(const std::filesystem::path& path, const std::vector<TextBlock>& blocks) {
  std::vector<std::string_view> pieces;
  pieces.reserve(blocks.size());
  for (const TextBlock& block : blocks) pieces.emplace_back(block.bytes.get(), block.size);
  std::FILE* f = OpenNativeFile(path, "ab");
  if (!f) return false;
  bool ok = WritePieces(f, pieces);
  ok = std::fflush(f) == 0 && ok;
  // fclose comes first in the condition, so the file is closed even after a failed write.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

BackgroundAppends::BackgroundAppends(unsigned workers) {
  for (unsigned i = 0; i < (workers == 0 ? 1 : workers); ++i)
    lanes_.push_back(std::make_unique<Lane>());
  for (auto& lane : lanes_) lane->thread = std::thread([this, l = lane.get()] { Run(*l); });
}

BackgroundAppends::~BackgroundAppends() {
  Wait();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (auto& lane : lanes_) {
    lane->ready.notify_one();
    lane->thread.join();
  }
}

void BackgroundAppends::Append(std::filesystem::path path, std::vector<TextBlock> blocks,
                               unsigned lane) {
  Lane& to = *lanes_[lane % lanes_.size()];
  {
    std::lock_guard lock(mutex_);
    for (const TextBlock& block : blocks) inFlight_ += block.capacity;
    ++busy_;
    to.jobs.push_back(Job{std::move(path), std::move(blocks)});
  }
  to.ready.notify_one();
}

void BackgroundAppends::Run(Lane& lane) {
  std::unique_lock lock(mutex_);
  while (true) {
    lane.ready.wait(lock, [&] { return stopping_ || !lane.jobs.empty(); });
    // Queued jobs are still written after stopping_ is set; the thread ends only once its queue is
    // empty.
    if (lane.jobs.empty()) return;
    Job job = std::move(lane.jobs.front());
    lane.jobs.pop_front();
    lock.unlock();
    const bool ok = AppendBlocks(job.path, job.blocks);
    lock.lock();
    failed_ = failed_ || !ok;
    for (TextBlock& block : job.blocks) {
      inFlight_ -= block.capacity;
      // A block no pool keeps is freed here rather than by the thread that takes them back.
      if (BlockPool::Keeps(block.capacity)) written_.push_back(std::move(block));
    }
    --busy_;
    returned_.notify_all();
  }
}

std::vector<TextBlock> BackgroundAppends::TakeWritten(bool wait) {
  std::unique_lock lock(mutex_);
  // With nothing in flight the wait ends at once, and the result may be empty.
  if (wait) returned_.wait(lock, [&] { return !written_.empty() || inFlight_ == 0; });
  std::vector<TextBlock> out;
  out.swap(written_);
  return out;
}

std::size_t BackgroundAppends::InFlight() {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

// Waits for the jobs of every lane; a failure is reported once, since the flag is cleared here.
bool BackgroundAppends::Wait() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [&] { return busy_ == 0; });
  const bool ok = !failed_;
  failed_ = false;
  return ok;
}

}  // namespace kav::platform
