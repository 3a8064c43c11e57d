// Cover thumbnails kept on disk, so that a start after the last one reads a
// small file per album instead of its whole cover picture.
//
// One file per cover, in the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache, then ondrel/covers): the cover's path hashed (64-bit FNV-1a, in hex)
// names it, and it holds a line of its own format, the cover's full path, the
// cover file's size and modification time (nanoseconds), the length and
// checksum of what follows, then the picture as a JPEG whose shorter side is
// ThumbnailSide. A file that does not add up is passed over and written anew. A thumbnail is used only when the
// path, size and time it holds are the cover's now: a rewritten or replaced
// cover is decoded again and its thumbnail written anew. For a picture inside a
// track file the track is the file: a new picture changes it.
//
// Thumbnails are written by a thread of their own, replaced whole (a temporary
// file renamed over the old one), never when the cache folder's disk is nearly
// full or cannot be written; the folder holds at most ThumbnailsMax of them
// (the oldest written go first).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

#include "host/filestamp.h"

// The side a thumbnail covers: what the largest cover drawn needs (the now-playing one).
const int ThumbnailSide = 180;
const size_t ThumbnailsMax = 4000;

// The folder thumbnails are kept in; empty turns them off. Waits for the writes under way.
void SetThumbnailFolder(const std::string& folder);
std::string ThumbnailFolder();

// The file holding the thumbnail of `cover` in `folder`.
std::string ThumbnailPath(const std::string& folder, const std::string& cover);

// Whether a picture of w x h is worth a thumbnail: it is at least twice its size both ways.
bool WantsThumbnail(int w, int h);

// The thumbnail of `cover` (24-bit, its shorter side ThumbnailSide), when one
// is kept for the file as `stamp` describes it now; null when there is none, it
// is stale or damaged, or thumbnails are off.
SDL_Surface* ReadThumbnail(const std::string& cover, const FileStamp& stamp);

// Has a thumbnail of `decoded` (the cover's picture, at least ThumbnailSide on
// both sides; not freed) written for `cover` as `stamp` describes it. Copies the
// picture and returns: the writer thread scales, encodes and writes it. A
// picture with see-through pixels gets none.
void KeepThumbnail(const std::string& cover, const FileStamp& stamp, SDL_Surface* decoded);

// Waits until every thumbnail handed to KeepThumbnail has been written (or given up).
void FlushThumbnails();

struct ThumbnailStats {
  unsigned long read;     // thumbnails used in place of their cover
  unsigned long written;  // thumbnails written
};
ThumbnailStats GetThumbnailStats();
