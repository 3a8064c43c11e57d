// The library cache: what the start-up needs to show the strip without walking the music folder,
// kept in "albums.cache" in the settings folder. It holds the music folder it was made for and
// every album folder below it in strip order, each with the time it was first seen.
//
// The file is text: a format line, the music folder, one line per album (first-seen time in
// seconds since the epoch, a space, the folder below the music folder), and an end line with the
// number of albums and a checksum of everything before it. Names are written with "\\", "\n" and
// "\r" escaped, so any folder name fits on its line. A file that is cut short, changed by hand,
// of another format or of another music folder is refused whole: a refused cache costs one walk
// of the music folder; a cache taken on trust that is not ours could hide or swap albums.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct cachedalbum {
  std::string folder;   // the album folder's full path
  long long firstseen;  // when it was first seen, seconds since the epoch
};

struct librarycache {
  std::string musicdir;  // the music folder, as the program uses it (no trailing "/")
  std::vector<cachedalbum> albums;
};

// The file's text for `cache`.
std::string LibraryCacheText(const librarycache& cache);
// Reads `text` as a cache of `musicdir` into `cache`. Empty when it is one; otherwise why not
// (the cache is then left empty).
std::string ParseLibraryCache(const std::string& text, const std::string& musicdir, librarycache& cache);

// The cache file's path: in the settings folder.
std::string LibraryCachePath();
// Reads the cache of `musicdir`. False, with one log line saying why, when there is none to use.
bool ReadLibraryCache(const std::string& musicdir, librarycache& cache);
// The cache of a music folder of the same name elsewhere (its parent renamed or moved, as with a
// renamed home folder), its albums moved below `musicdir` (its musicdir stays the folder it was made
// for). It is not shown as the strip: only the
// first-seen times of the albums a walk finds again are taken from it. False when there is none.
bool ReadMovedLibraryCache(const std::string& musicdir, librarycache& cache);
// Gives each album of `cache` the first-seen time it has in `earlier`; returns how many had one.
size_t KeepFirstSeenTimes(librarycache& cache, const librarycache& earlier);
// Writes the cache, replacing the file whole. It is not written on a read-only file system, nor
// when it would leave less than a reserve of free space for the settings and the resume point;
// the first refusal of a run is logged. False when it was not written.
bool WriteLibraryCache(const librarycache& cache);
// Forgets that a refusal was logged (for tests).
void ResetLibraryCacheLog();
