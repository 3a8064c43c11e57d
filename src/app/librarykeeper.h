// The library keeper: a thread of low priority that walks the music folder behind the strip, keeps
// the library cache file, and hands what it found different to the main loop, which puts it in the
// strip without moving the centred or the playing album.
#pragma once

#include <string>

#include "library/librarycache.h"

// Starts the keeper once the strip shows. `known` is what the strip shows: the cache's albums
// (`fromcache`) or the start-up walk's, which the cache file is then written from. The keeper walks
// the folder at once behind the strip, and again within 2 s of the last change the kernel reports
// under it (or of a change of the mounts), or every 10 minutes where it cannot report every change.
void StartLibraryKeeper(librarycache known, bool fromcache);
// A main-loop step after a walk: the albums it found go into the strip when the strip's list is out of
// date (its "Library check:" line is written then, so the line means the strip shows them), and the
// strip's covers are looked at again.
void TakeLibraryChanges();
// The album order changed (CurrentAlbumOrder): the keeper, which knows when each album was first seen,
// hands the strip its albums in the new order; the centred and the playing album stay as they are.
void ReorderLibrary();
// Ends the keeper: a walk under way is waited for, and the cache written when it is behind.
void StopLibraryKeeper();
