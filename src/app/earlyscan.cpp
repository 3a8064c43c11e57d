/*
 * Runs seekdir on a worker thread that fills the caller's EarlyScan in place; the albums and the
 * log are ready to read once FinishEarlyScan has joined it.
 */
#include "app/earlyscan.h"

#include "host/log.h"
#include "library/scan.h"

namespace {

void Drop(EarlyScan& scan) {
  // Joined before clearing: the worker still writes these fields, and assigning to a joinable
  // std::thread would terminate the program.
  if (scan.worker.joinable()) scan.worker.join();
  scan.albums.clear();
  scan.log.clear();
  scan.found = 0;
  scan.done = false;
}

}  // namespace

EarlyScan::~EarlyScan() {
  if (worker.joinable()) worker.join();
}

void StartEarlyScan(EarlyScan& scan, const std::string& folder) {
  Drop(scan);
  scan.folder = folder;
  scan.started = std::chrono::steady_clock::now();
  scan.worker = std::thread([&scan] {
    HoldLogLines(&scan.log);
    seekdir(scan.albums, scan.folder, &scan.found);
    HoldLogLines(nullptr);
    std::lock_guard<std::mutex> hold(scan.lock);
    // Set under the lock, so a waiter cannot miss the notify between testing done and falling
    // asleep.
    scan.done = true;
    scan.ended.notify_all();
  });
}

bool WaitForScan(EarlyScan& scan, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> hold(scan.lock);
  return scan.ended.wait_until(hold, deadline, [&scan] { return scan.done; });
}

void FinishEarlyScan(EarlyScan& scan) {
  if (scan.worker.joinable()) scan.worker.join();
}
