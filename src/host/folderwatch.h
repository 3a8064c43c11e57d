// Folders watched for changes, as the kernel reports them (inotify): an entry
// added, removed, renamed, written, or its attributes changed, in the folder or
// to the folder itself. What was read from a watched folder stays true while no
// change of it is reported, without looking at each file again.
//
// Not a replacement for looking: a folder on a network file system is not
// watched (changes made on another machine are never reported), nor a file
// reached through a link into another folder; and the folder's own path can be
// changed from above (an ancestor renamed) without a report. Not thread-safe:
// its user holds a lock of its own.
#pragma once

#include <map>
#include <string>
#include <vector>

struct folderwatch {
  int fd = -1;                         // the kernel's queue; -1 until the first watch
  std::map<int, std::string> folders;  // watch -> folder
  bool dropped = false;                // watches were dropped: every folder counts as changed
};

// Watches `folder` from now on (a folder already watched stays so); false when
// it cannot be watched. After many folders every watch is dropped and the
// watching starts afresh with this one, reported by the next TakeFolderChanges.
bool WatchFolder(folderwatch& w, const std::string& folder);

// The folders with a change reported since the last call, each once; `all`
// when changes may have gone unreported (the kernel's queue overflowed, or
// watches were dropped).
void TakeFolderChanges(folderwatch& w, std::vector<std::string>& changed, bool& all);

// Drops every watch.
void ForgetFolders(folderwatch& w);
