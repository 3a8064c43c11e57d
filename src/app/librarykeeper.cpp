#include "app/librarykeeper.h"

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "gui/redraw.h"
#include "host/log.h"
#include "host/wake.h"
#include "library/covers.h"
#include "library/scan.h"
#include "library/strip.h"
#include "playback/sequencer.h"
#include "playback/state.h"

namespace {

using Clock = std::chrono::steady_clock;
// The cache file is rewritten at most this often while the library changes.
const Clock::duration WriteEvery = std::chrono::minutes(1);

struct keeperstate {
  std::thread worker;
  std::mutex lock;
  std::condition_variable wake;
  std::atomic<bool> cancel{false};  // the walk under way stops
  bool stop = false;
  bool checkWanted = false;
  bool pending = false;              // `known` is newer than the file
  Clock::time_point lastWrite;       // the epoch until the first write
  librarycache known;                // the albums as the keeper last found them (the keeper's own)
  std::vector<std::string> posted;   // a list for the strip, not yet taken by the main loop
  bool hasPosted = false;
  bool coversWanted = false;         // a walk ended: the strip's covers are looked at again
};
keeperstate keeper;

// The keeper yields to everything else: the processor only when nothing else wants it, the disk at
// the lowest level of the ordinary class (the idle class could starve it while a track streams).
void LowerPriority() {
  sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
  const int IoprioWhoProcess = 1, IoprioClassBestEffort = 2, IoprioClassShift = 13, Lowest = 7;
  syscall(SYS_ioprio_set, IoprioWhoProcess, static_cast<int>(syscall(SYS_gettid)),
          (IoprioClassBestEffort << IoprioClassShift) | Lowest);
}

// The walk's albums with the first-seen times already known; new ones are seen now.
librarycache Merged(const librarycache& known, const std::vector<std::string>& found, size_t& added) {
  std::unordered_map<std::string, long long> seen;
  seen.reserve(known.albums.size());
  for (const cachedalbum& album : known.albums) seen.emplace(album.folder, album.firstseen);
  const long long now = static_cast<long long>(std::time(nullptr));
  librarycache merged{known.musicdir, {}};
  merged.albums.reserve(found.size());
  added = 0;
  for (const std::string& folder : found) {
    auto old = seen.find(folder);
    if (old == seen.end()) ++added;
    merged.albums.push_back({folder, old == seen.end() ? now : old->second});
  }
  return merged;
}

bool SameFolders(const librarycache& known, const std::vector<std::string>& found) {
  if (known.albums.size() != found.size()) return false;
  for (size_t i = 0; i < found.size(); ++i) {
    if (known.albums[i].folder != found[i]) return false;
  }
  return true;
}

// One walk of the music folder; what differs from the known albums is posted for the strip.
void Check(const librarycache& known) {
  std::vector<std::string> found;
  std::string log;
  HoldLogLines(&log);
  const int result = seekdir(found, known.musicdir, nullptr, &keeper.cancel);
  HoldLogLines(nullptr);
  if (keeper.cancel) return;
  LogWrite(log);
  // A card taken out often leaves its mount point behind, empty: the strip keeps its albums.
  if (result != 0 || found.empty()) {
    Log("Library check: no albums in ", known.musicdir, ", the strip keeps its ", known.albums.size());
    return;
  }
  if (SameFolders(known, found)) {
    Log("Library check: ", found.size(), " albums, no change");
    {
      std::lock_guard<std::mutex> hold(keeper.lock);
      keeper.coversWanted = true;
    }
    WakeMainLoop();
    return;
  }
  size_t added = 0;
  librarycache merged = Merged(known, found, added);
  const size_t gone = known.albums.size() + added - found.size();
  Log("Library check: ", found.size(), " albums, ", added, " new, ", gone, " gone");
  {
    std::lock_guard<std::mutex> hold(keeper.lock);
    keeper.known = std::move(merged);
    keeper.pending = true;
    keeper.posted = std::move(found);
    keeper.hasPosted = true;
    keeper.coversWanted = true;
  }
  WakeMainLoop();
}

void Write(const librarycache& cache) {
  if (WriteLibraryCache(cache)) Log("Library cache written: ", cache.albums.size(), " albums");
}

void Run() {
  LowerPriority();
  std::unique_lock<std::mutex> hold(keeper.lock);
  while (true) {
    keeper.wake.wait_until(hold, keeper.pending ? keeper.lastWrite + WriteEvery : Clock::time_point::max(), [] {
      return keeper.stop || keeper.checkWanted || (keeper.pending && Clock::now() >= keeper.lastWrite + WriteEvery);
    });
    if (keeper.checkWanted && !keeper.stop) {
      keeper.checkWanted = false;
      const librarycache known = keeper.known;
      hold.unlock();
      Check(known);
      hold.lock();
      continue;
    }
    if (keeper.pending && (keeper.stop || Clock::now() >= keeper.lastWrite + WriteEvery)) {
      const librarycache cache = keeper.known;
      keeper.pending = false;
      keeper.lastWrite = Clock::now();
      hold.unlock();
      Write(cache);
      hold.lock();
      continue;
    }
    if (keeper.stop) return;
  }
}

}  // namespace

void StartLibraryKeeper(librarycache known, bool walk) {
  StopLibraryKeeper();
  keeper.cancel = false;
  keeper.stop = false;
  keeper.known = std::move(known);
  keeper.pending = !walk;
  keeper.checkWanted = walk;
  keeper.lastWrite = Clock::time_point();
  keeper.posted.clear();
  keeper.hasPosted = keeper.coversWanted = false;
  keeper.worker = std::thread(Run);
}

void TakeLibraryChanges() {
  std::vector<std::string> albums;
  bool hasAlbums = false;
  {
    std::lock_guard<std::mutex> hold(keeper.lock);
    if (!keeper.coversWanted) return;
    hasAlbums = keeper.hasPosted;
    albums = std::move(keeper.posted);
    keeper.posted.clear();
    keeper.hasPosted = keeper.coversWanted = false;
  }
  if (hasAlbums) FollowPlayingAlbum(FollowStripAlbums(std::move(albums), static_cast<long>(AlbumPlaying)));
  // A cover changed on disk is found again by the lookup; the strip is painted when a slot changed.
  const std::vector<coverslot> before = CoverSlots;
  LoadCoverList(CoverSlots, DirList, static_cast<int>(AlbumSelected));
  bool changed = hasAlbums || before.size() != CoverSlots.size();
  for (size_t i = 0; !changed && i < before.size(); ++i) {
    changed = before[i].picture != CoverSlots[i].picture || before[i].album != CoverSlots[i].album;
  }
  if (changed) RequestRedraw(REDRAW_STRIP);
}

void StopLibraryKeeper() {
  if (!keeper.worker.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(keeper.lock);
    keeper.stop = true;
    keeper.cancel = true;
    keeper.wake.notify_all();
  }
  keeper.worker.join();
}
