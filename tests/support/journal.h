// What happened, in order, written from any thread and waited on from the
// test's: events of the player layer, callbacks, steps of a run.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

template <typename Entry>
class EventJournal {
 public:
  void Add(const Entry& e) {
    std::lock_guard<std::mutex> held(lock_);
    entries_.push_back(e);
    changed_.notify_all();
  }
  void Clear() {
    std::lock_guard<std::mutex> held(lock_);
    entries_.clear();
  }
  std::vector<Entry> Entries() const {
    std::lock_guard<std::mutex> held(lock_);
    return entries_;
  }
  size_t Size() const {
    std::lock_guard<std::mutex> held(lock_);
    return entries_.size();
  }
  int Count(const Entry& e) const {
    std::lock_guard<std::mutex> held(lock_);
    return static_cast<int>(std::count(entries_.begin(), entries_.end(), e));
  }
  // Waits until `e` has been written `count` times in all, at or after entry
  // `from`; false when `limit` passed first.
  bool WaitFor(const Entry& e, int count, std::chrono::milliseconds limit, size_t from = 0) {
    std::unique_lock<std::mutex> held(lock_);
    return changed_.wait_for(held, limit, [&] {
      return from <= entries_.size() && std::count(entries_.begin() + from, entries_.end(), e) >= count;
    });
  }

 private:
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
};
