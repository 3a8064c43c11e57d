#include "app/librarykeeper.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "gui/redraw.h"
#include "host/log.h"
#include "host/wake.h"
#include "library/striporder.h"
#include "library/covers.h"
#include "library/foldertally.h"
#include "library/librarywatch.h"
#include "library/scan.h"
#include "library/strip.h"
#include "playback/sequencer.h"
#include "playback/state.h"

namespace {

using Clock = std::chrono::steady_clock;
// The cache file is rewritten at most this often while the library changes.
const Clock::duration WriteEvery = std::chrono::minutes(1);
// Changes reported under the music folder are walked once they have been quiet this long (a copy
// of an album reports every file), or this long after the first of them at the latest.
const Clock::duration QuietFor = std::chrono::milliseconds(300);
const Clock::duration WalkWithin = std::chrono::milliseconds(1200);
// Where the kernel does not report every change (no inotify, too many folders), the folder is walked
// again this often.
const Clock::duration WalkEvery = std::chrono::minutes(10);

struct keeperstate {
  std::thread worker;
  int wakefd = -1;                   // written to end the keeper's wait
  std::atomic<bool> cancel{false};   // the walk under way stops, the keeper ends
  std::atomic<bool> reorder{false};  // the album order changed: the strip's list is posted again in it
  // The keeper thread's own, once started:
  bool checkWanted = false;
  bool pending = false;              // `known` is newer than the file
  Clock::time_point lastWrite;       // the epoch until the first write
  Clock::time_point firstChange, lastChange;  // changes reported, not walked yet (the epoch: none)
  Clock::time_point lastWritten;     // files written, covers not looked at yet (the epoch: none)
  Clock::time_point lastWalk;
  librarycache known;                // the albums as the keeper last found them
  librarywatch watch;
  // Handed to the main loop, under the lock:
  std::mutex lock;
  std::vector<std::string> posted;   // a list for the strip, not yet taken by the main loop
  std::vector<std::string> postedLines;  // logged once the list is in the strip (a walk's, a new order's)
  bool hasPosted = false;
  bool coversWanted = false;         // a walk ended: the strip's covers are looked at again
  ~keeperstate();
};
keeperstate keeper;

// Ends the keeper's wait.
void WakeKeeper() { RaiseEventFd(keeper.wakefd); }

// The keeper yields to everything else: the lowest share of the processor (the idle class would
// starve it for as long as anything else runs), the disk at the lowest level of the ordinary class.
void LowerPriority() {
  const int tid = static_cast<int>(syscall(SYS_gettid));
  setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 19);
  const int IoprioWhoProcess = 1, IoprioClassBestEffort = 2, IoprioClassShift = 13, Lowest = 7;
  syscall(SYS_ioprio_set, IoprioWhoProcess, tid, (IoprioClassBestEffort << IoprioClassShift) | Lowest);
}

// The walk's albums with the first-seen times already known; new ones are seen now.
librarycache Merged(const librarycache& known, const std::vector<std::string>& found, size_t& added) {
  std::unordered_map<std::string_view, long long> seen;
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

void AskForCovers() {
  {
    std::lock_guard<std::mutex> hold(keeper.lock);
    keeper.coversWanted = true;
  }
  WakeMainLoop();
}

// Hands the strip's new list to the main loop, which logs `line` once it is in the strip.
void Post(std::vector<std::string> albums, std::string line) {
  {
    std::lock_guard<std::mutex> hold(keeper.lock);
    keeper.postedLines.push_back(std::move(line));
    keeper.posted = std::move(albums);
    keeper.hasPosted = true;
    keeper.coversWanted = true;
  }
  WakeMainLoop();
}

// One walk of the music folder; what differs from the known albums is posted for the strip.
void Check(const librarycache& known) {
  // The walk's lines go out as it makes them, a few kilobytes of whole lines at a time: held back
  // whole, they would cost as much memory as the album list again. Its albums are ticked off the
  // known ones as they are found, so an unchanged library costs no second list.
  foldertally tally;
  StartFolderTally(tally, known.albums);
  keeper.watch.incomplete = keeper.watch.fd < 0;
  BeginLogBatch();
  const int result = walkalbums(
      known.musicdir, [&tally](const std::string& album) { TallyFolder(tally, album); }, &keeper.cancel,
      [](const std::string& folder) { WatchLibraryFolder(keeper.watch, folder); });
  EndLogBatch();
  keeper.lastWalk = Clock::now();
  if (keeper.cancel) return;
  // A card taken out often leaves its mount point behind, empty: the strip keeps its albums.
  if (result != 0 || TalliedNone(tally)) {
    Log("Library check: no albums in ", known.musicdir, ", the strip keeps its ", known.albums.size());
    return;
  }
  if (TalliedSame(tally)) {
    Log("Library check: ", known.albums.size(), " albums, no change");
    // Covers written meanwhile are reported by the kernel where it watches every folder.
    if (keeper.watch.incomplete) AskForCovers();
    return;
  }
  std::vector<std::string> found = TalliedFolders(tally);
  tally = foldertally();
  size_t added = 0;
  librarycache merged = Merged(known, found, added);
  const size_t gone = known.albums.size() + added - found.size();
  keeper.known = std::move(merged);
  keeper.pending = true;
  std::string line = "Library check: " + std::to_string(found.size()) + " albums, " + std::to_string(added) +
                     " new, " + std::to_string(gone) + " gone";
  // The walk's list is in the path order already.
  const albumorder order = CurrentAlbumOrder();
  Post(order == ORDER_PATH ? std::move(found) : OrderedAlbums(keeper.known.albums, order), std::move(line));
}

void Write() {
  keeper.pending = false;
  keeper.lastWrite = Clock::now();
  if (WriteLibraryCache(keeper.known)) Log("Library cache written: ", keeper.known.albums.size(), " albums");
}

bool WriteDue(Clock::time_point now) { return keeper.pending && now >= keeper.lastWrite + WriteEvery; }

bool WalkDue(Clock::time_point now) {
  if (keeper.checkWanted) return true;
  if (keeper.firstChange != Clock::time_point() &&
      (now >= keeper.lastChange + QuietFor || now >= keeper.firstChange + WalkWithin)) {
    return true;
  }
  return keeper.watch.incomplete && now >= keeper.lastWalk + WalkEvery;
}

// Milliseconds until the next thing due (a walk of reported changes, a periodic walk, a write);
// -1 for none.
int MsUntilDue(Clock::time_point now) {
  Clock::time_point due = Clock::time_point::max();
  if (keeper.firstChange != Clock::time_point()) due = std::min(keeper.lastChange + QuietFor, keeper.firstChange + WalkWithin);
  if (keeper.watch.incomplete) due = std::min(due, keeper.lastWalk + WalkEvery);
  if (keeper.pending) due = std::min(due, keeper.lastWrite + WriteEvery);
  if (keeper.lastWritten != Clock::time_point()) due = std::min(due, keeper.lastWritten + QuietFor);
  if (due == Clock::time_point::max()) return -1;
  if (due <= now) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
}

// Waits for a report of the kernel, a change of the mounts, the end, or the next thing due.
void Wait(int mounts) {
  pollfd fds[3] = {{keeper.wakefd, POLLIN, 0}, {keeper.watch.fd, POLLIN, 0}, {mounts, POLLPRI, 0}};
  if (poll(fds, 3, MsUntilDue(Clock::now())) <= 0) return;
  if (fds[0].revents & POLLIN) TakeEventFd(keeper.wakefd);
  const Clock::time_point now = Clock::now();
  bool treeChanged = false;
  if (fds[1].revents & POLLIN) {
    const librarychange change = ReadLibraryEvents(keeper.watch);
    if (change == LIBRARY_FILES_WRITTEN) keeper.lastWritten = now;
    treeChanged = change == LIBRARY_TREE_CHANGED;
  }
  // A card put in or taken out: the music folder may be another one under the same path.
  if (fds[2].revents & (POLLPRI | POLLERR)) treeChanged = true;
  if (!treeChanged) return;
  if (keeper.firstChange == Clock::time_point()) keeper.firstChange = now;
  keeper.lastChange = now;
}

void Run() {
  LowerPriority();
  OpenLibraryWatch(keeper.watch);
  const int mounts = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  while (!keeper.cancel) {
    const Clock::time_point now = Clock::now();
    if (keeper.reorder.exchange(false)) {
      const albumorder order = CurrentAlbumOrder();
      const size_t count = keeper.known.albums.size();
      Post(OrderedAlbums(keeper.known.albums, order),
           std::string("Album order: ") + AlbumOrderSetting(order) + ", " + std::to_string(count) + " albums");
    } else if (WalkDue(now)) {
      keeper.checkWanted = false;
      keeper.firstChange = keeper.lastChange = Clock::time_point();
      Check(keeper.known);
    } else if (WriteDue(now)) {
      Write();
    } else if (keeper.lastWritten != Clock::time_point() && now >= keeper.lastWritten + QuietFor) {
      keeper.lastWritten = Clock::time_point();
      AskForCovers();
    } else {
      Wait(mounts);
    }
  }
  if (keeper.pending) Write();
  if (mounts >= 0) close(mounts);
  CloseLibraryWatch(keeper.watch);
}

}  // namespace

// An exit past the exit sequence still ends the keeper before the program's records go.
keeperstate::~keeperstate() { StopLibraryKeeper(); }

void StartLibraryKeeper(librarycache known, bool fromcache) {
  StopLibraryKeeper();
  keeper.wakefd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  keeper.cancel = false;
  keeper.reorder = false;
  keeper.known = std::move(known);
  // The first walk checks a cache, and sets the watches either way (the start-up's walk set none).
  keeper.pending = !fromcache;
  keeper.checkWanted = true;
  keeper.lastWrite = keeper.firstChange = keeper.lastChange = keeper.lastWalk = keeper.lastWritten = Clock::time_point();
  keeper.posted.clear();
  keeper.postedLines.clear();
  keeper.hasPosted = keeper.coversWanted = false;
  keeper.worker = std::thread(Run);
}

void TakeLibraryChanges() {
  std::vector<std::string> albums, lines;
  bool hasAlbums = false;
  {
    std::lock_guard<std::mutex> hold(keeper.lock);
    if (!keeper.coversWanted) return;
    hasAlbums = keeper.hasPosted;
    albums = std::move(keeper.posted);
    lines.swap(keeper.postedLines);
    keeper.posted.clear();
    keeper.hasPosted = keeper.coversWanted = false;
  }
  if (hasAlbums) {
    FollowPlayingAlbum(FollowStripAlbums(std::move(albums), static_cast<long>(AlbumPlaying)));
    for (const std::string& line : lines) Log(line);
  }
  // A cover changed on disk is found again by the lookup; the strip is painted when a slot changed.
  const std::vector<coverslot> before = CoverSlots;
  LoadCoverList(CoverSlots, DirList, static_cast<int>(AlbumSelected));
  bool changed = hasAlbums || before.size() != CoverSlots.size();
  for (size_t i = 0; !changed && i < before.size(); ++i) {
    changed = before[i].picture != CoverSlots[i].picture || before[i].album != CoverSlots[i].album;
  }
  if (changed) RequestRedraw(REDRAW_STRIP);
}

void ReorderLibrary() {
  if (!keeper.worker.joinable()) return;
  keeper.reorder = true;
  WakeKeeper();
}

void StopLibraryKeeper() {
  if (!keeper.worker.joinable()) return;
  keeper.cancel = true;
  WakeKeeper();
  keeper.worker.join();
  close(keeper.wakefd);
  keeper.wakefd = -1;
}
