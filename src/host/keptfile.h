// A file of the settings folder that follows state changing all the time (the album places, the shuffle
// deck): replaced whole, at most once every half minute while it changes, and at exit.
#pragma once

#include <chrono>
#include <string>

struct keptfilestruct {
  const char* name;   // bare, in the settings folder
  const char* what;   // for the log: "album places", "shuffle deck"
  bool changed = false;
  bool written = false;  // tried once in this run
  bool failing = false;  // the last write failed (logged once until one succeeds)
  std::chrono::steady_clock::time_point writtenAt{};
};

// The file's state changed: it is to be written.
void MarkKeptFileChanged(keptfilestruct& file);
// When the next write is due (the clock's epoch: none is waiting). The first of a run is due at once.
std::chrono::steady_clock::time_point KeptFileDue(const keptfilestruct& file);
// Whether a write is due by `now`.
bool KeptFileWriteDue(const keptfilestruct& file, std::chrono::steady_clock::time_point now);
// Replaces the file with `content`. One that cannot be written leaves the file there as it was and is
// tried again at its next turn; the failure is logged once.
void WriteKeptFile(keptfilestruct& file, const std::string& content, std::chrono::steady_clock::time_point now);
