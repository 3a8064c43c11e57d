/*
 * Turns inotify events on the watched folders into one answer: nothing, files written or tree
 * changed. OpenLibraryWatch makes the queue and sets the cap, WatchLibraryFolder adds folders up
 * to that cap, and ReadLibraryEvents drains the queue and returns the strongest change. The cap is
 * measured against the set of watch descriptors they share.
 */
#include "library/librarywatch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "host/log.h"
#include "library/trackfile.h"

namespace {

const uint32_t TreeEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// Written, not closed after writing: a tag reader may open a track for writing and write nothing.
const uint32_t WrittenEvents = IN_MODIFY;

size_t HalfTheUserLimit() {
  std::ifstream limit("/proc/sys/fs/inotify/max_user_watches");
  size_t watches = 0;
  // A limit of 1 would halve to 0, and a cap of 0 refuses every folder.
  if (!(limit >> watches) || watches < 2) return 4096;
  return watches / 2;
}

void MarkIncomplete(librarywatch& w, const char* why) {
  w.incomplete = true;
  if (w.capLogged) return;
  w.capLogged = true;
  Log("Library watch: ", why, " after ", w.watches.size(), " folders, other changes are found by a walk");
}

librarychange Classify(const inotify_event& e) {
  if (e.mask & (IN_Q_OVERFLOW | IN_UNMOUNT | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) return LIBRARY_TREE_CHANGED;
  if (e.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
    // Other files, such as a new picture, fall through and count as written.
    if ((e.mask & IN_ISDIR) || (e.len > 0 && IsTrackName(e.name))) return LIBRARY_TREE_CHANGED;
  }
  return LIBRARY_FILES_WRITTEN;
}

}  // namespace

bool OpenLibraryWatch(librarywatch& w, size_t cap) {
  CloseLibraryWatch(w);
  w.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  w.cap = cap > 0 ? cap : HalfTheUserLimit();
  return w.fd >= 0;
}

void WatchLibraryFolder(librarywatch& w, const std::string& folder) {
  if (w.fd < 0) return;
  if (w.watches.size() >= w.cap) {
    MarkIncomplete(w, "the program's share of the kernel's watches is taken");
    return;
  }
  const int wd = inotify_add_watch(w.fd, folder.c_str(), TreeEvents | WrittenEvents | IN_ONLYDIR);
  if (wd >= 0) {
    w.watches.insert(wd);
  } else if (errno == ENOSPC || errno == ENOMEM) {
    // Other errors, such as a folder deleted before it was reached, do not mark the watch
    // incomplete.
    MarkIncomplete(w, "the kernel's watches ran out");
  }
}

librarychange ReadLibraryEvents(librarywatch& w) {
  librarychange change = LIBRARY_UNCHANGED;
  if (w.fd < 0) return change;
  alignas(inotify_event) char buffer[16384];
  while (true) {
    const ssize_t got = read(w.fd, buffer, sizeof buffer);
    // The descriptor does not block, so an empty queue ends the loop here.
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // The kernel has dropped this watch, which frees its place under the cap.
      if (e->mask & IN_IGNORED) w.watches.erase(e->wd);
      const librarychange c = Classify(*e);
      // Relies on the enum's order: a later write cannot hide a tree change.
      if (c > change) change = c;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return change;
}

void CloseLibraryWatch(librarywatch& w) {
  if (w.fd >= 0) close(w.fd);
  w.fd = -1;
  w.watches.clear();
  w.incomplete = w.capLogged = false;
}
