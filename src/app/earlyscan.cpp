/*
 * Fills an EarlyScan record on a worker thread, from the library cache or else a folder walk.
 * Callers start it, may wait for it up to a deadline, and join it before using the results. Until
 * the scan has ended the worker owns albums, cache and log; only the atomic found may be read
 * meanwhile.
 */
#include "app/earlyscan.h"

#include <ctime>

#include "host/log.h"
#include "library/scan.h"

namespace {

// The albums from the cache of the folder, or, when it has none to use, from a walk of it.
void FindAlbums(EarlyScan& scan) {
  scan.fromcache = ReadLibraryCache(scan.folder, scan.cache);
  if (scan.fromcache) {
    scan.albums.reserve(scan.cache.albums.size());
    for (const cachedalbum& album : scan.cache.albums) scan.albums.push_back(album.folder);
    scan.found = static_cast<int>(scan.albums.size());
    return;
  }
  seekdir(scan.albums, scan.folder, &scan.found);
  const long long now = static_cast<long long>(std::time(nullptr));
  scan.cache.musicdir = scan.folder;
  scan.cache.albums.reserve(scan.albums.size());
  for (const std::string& album : scan.albums) scan.cache.albums.push_back({album, now});
  // A music folder whose parent was renamed keeps the times its albums were first seen.
  librarycache moved;
  if (!ReadMovedLibraryCache(scan.folder, moved)) return;
  const size_t kept = KeepFirstSeenTimes(scan.cache, moved);
  Log("Library cache of ", moved.musicdir, ": first-seen times kept for ", kept, " albums");
}

void Drop(EarlyScan& scan) {
  // The join comes first because the worker writes these fields, and assigning a new thread over a
  // joinable one would terminate the program.
  if (scan.worker.joinable()) scan.worker.join();
  scan.albums.clear();
  scan.cache = librarycache();
  scan.fromcache = false;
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
    FindAlbums(scan);
    HoldLogLines(nullptr);
    // Setting done under the lock keeps a waiter from missing the wake-up between its test and its
    // sleep.
    std::lock_guard<std::mutex> hold(scan.lock);
    scan.done = true;
    scan.ended.notify_all();
  });
}

bool WaitForScan(EarlyScan& scan, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> hold(scan.lock);
  return scan.ended.wait_until(hold, deadline, [&scan] { return scan.done; });
}

void FinishEarlyScan(EarlyScan& scan) {
  // Returns at once when no scan was started or it was already joined.
  if (scan.worker.joinable()) scan.worker.join();
}
