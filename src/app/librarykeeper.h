// The library keeper: a thread of low priority that walks the music folder behind the strip, keeps
// the library cache file, and hands what it found different to the main loop, which puts it in the
// strip without moving the centred or the playing album.
#pragma once

#include <string>

#include "library/librarycache.h"

// Starts the keeper once the strip shows. `known` is what the strip shows: the cache's albums (then
// `walk` is true and the folder is walked at once to check them) or a walk's (then the cache file is
// written from them).
void StartLibraryKeeper(librarycache known, bool walk);
// A main-loop step after a walk: the albums it found go into the strip when the strip's list is out of
// date, and the strip's covers are looked at again.
void TakeLibraryChanges();
// Ends the keeper: a walk under way is waited for, and the cache written when it is behind.
void StopLibraryKeeper();
