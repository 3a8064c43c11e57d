// Watches on the folders of the music folder's tree (inotify), for the library keeper: what is
// added, removed or renamed in a watched folder, and what is written there, as the kernel reports
// it. Every folder a walk enters is watched, before its entries are read, so a folder made and then
// filled is seen filled. The program takes at most half of the user's watches (other programs need
// theirs); beyond that, or where the kernel gives none, changes are only found by a walk.
// One thread only.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

struct librarywatch {
  int fd = -1;                    // the kernel's queue; -1 when it could not be had
  std::unordered_set<int> watches;
  size_t cap = 0;                 // the most watches taken
  bool incomplete = false;        // a folder could not be watched
  bool capLogged = false;
};

// What the events read since the last call ask for.
enum librarychange {
  LIBRARY_UNCHANGED = 0,
  LIBRARY_FILES_WRITTEN = 1,  // files written or changed: covers may have changed
  LIBRARY_TREE_CHANGED = 2    // folders or tracks came, went or were renamed, or events were lost
};

// Opens the queue; `cap` 0 takes half of the user's limit. False when inotify is not to be had.
bool OpenLibraryWatch(librarywatch& w, size_t cap = 0);
// Watches a folder (one already watched stays so). Past the cap, or when the kernel refuses, the
// watch is incomplete from then on, logged once.
void WatchLibraryFolder(librarywatch& w, const std::string& folder);
// Reads what has come, without waiting.
librarychange ReadLibraryEvents(librarywatch& w);
void CloseLibraryWatch(librarywatch& w);
