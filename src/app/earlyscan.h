// The album scan on a thread of its own, started as soon as the music folder is known, so that it
// runs while the window opens and MPlayer starts. Its log lines are held back and written at the
// scan's own place in the start-up. With a library cache of the folder the walk is not made: the
// albums are the cache's, and the walk is left to the library keeper once the strip shows.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "library/librarycache.h"

struct EarlyScan {
  std::string folder;  // the music folder it scans; empty before the start
  std::chrono::steady_clock::time_point started;
  std::atomic<int> found{0};  // albums found so far
  std::vector<std::string> albums;
  librarycache cache;     // what the cache file held, or the walk found (first-seen now)
  bool fromcache = false;  // the albums are the cache's: the folder was not walked
  std::string log;
  std::thread worker;
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;

  EarlyScan() = default;
  EarlyScan(const EarlyScan&) = delete;
  EarlyScan& operator=(const EarlyScan&) = delete;
  ~EarlyScan();  // waits for the worker; what it found is dropped
};

// Starts the scan of folder; a scan already started is waited for and dropped first.
void StartEarlyScan(EarlyScan& scan, const std::string& folder);
// Waits until the scan has ended or the deadline has come; true when it has ended.
bool WaitForScan(EarlyScan& scan, std::chrono::steady_clock::time_point deadline);
// Waits for the end: the albums and the held log text are then in the record.
void FinishEarlyScan(EarlyScan& scan);
