// Items worked on by worker threads and handed to the caller one by one in item order: for work
// whose items are independent of each other but whose results must be taken in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kav::platform {

// Items 0..count-1 are taken by the workers in order, each worked into a slot of a ring of
// `window` slots; Next() hands the slots back in item order. A slot is worked on again (for a
// later item) only once the caller has moved past it, so the slots keep their buffers and the
// results held at once are bounded. The threads are joined when the object ends, on every path.
template <typename Slot>
class OrderedWork {
 public:
  using Work = std::function<void(std::size_t item, Slot& slot, unsigned worker)>;

  OrderedWork(std::size_t count, unsigned workers, std::size_t window, Work work)
      : count_(count),
        slots_(window < 1 ? 1 : window),
        worked_(slots_.size(), false),
        work_(std::move(work)) {
    for (unsigned w = 0; w < (workers < 1 ? 1 : workers); ++w)
      threads_.emplace_back([this, w] { Run(w); });
  }
  ~OrderedWork() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    toWorkers_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // The slot of the next item once it is worked, valid until the next call; null after the
  // last item. What a worker threw is thrown here, at its item.
  Slot* Next() {
    std::unique_lock lock(mutex_);
    if (holding_) {  // the caller is done with the slot it held
      worked_[released_ % slots_.size()] = false;
      ++released_;
      holding_ = false;
      toWorkers_.notify_all();
    }
    if (released_ >= count_) return nullptr;
    const std::size_t at = released_ % slots_.size();
    toCaller_.wait(lock, [&] { return worked_[at] || failed_ == released_; });
    if (!worked_[at]) std::rethrow_exception(failure_);
    holding_ = true;
    return &slots_[at];
  }

 private:
  void Run(unsigned worker) {
    std::unique_lock lock(mutex_);
    while (true) {
      toWorkers_.wait(lock, [&] {
        return stopping_ || (taken_ < count_ && taken_ < released_ + slots_.size());
      });
      if (stopping_) return;
      const std::size_t item = taken_++;
      Slot& slot = slots_[item % slots_.size()];
      lock.unlock();
      std::exception_ptr thrown;
      try {
        work_(item, slot, worker);
      } catch (...) {
        thrown = std::current_exception();
      }
      lock.lock();
      if (thrown) {
        // A failure ends the handing out; the caller meets the first item that failed.
        if (!failure_ || item < failed_) {
          failure_ = thrown;
          failed_ = item;
        }
        stopping_ = true;
        toWorkers_.notify_all();
      } else {
        worked_[item % slots_.size()] = true;
      }
      toCaller_.notify_one();
    }
  }

  const std::size_t count_;
  std::vector<Slot> slots_;
  std::vector<bool> worked_;  // by slot: holds its item's result
  Work work_;
  std::mutex mutex_;
  std::condition_variable toWorkers_, toCaller_;
  std::size_t taken_ = 0;     // items handed to workers
  std::size_t released_ = 0;  // items the caller is done with
  bool holding_ = false;      // the caller holds the slot of item released_
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::size_t failed_ = static_cast<std::size_t>(-1);
  std::vector<std::thread> threads_;  // last: started once everything else is made
};

}  // namespace kav::platform
