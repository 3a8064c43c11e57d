// Covers decoded ahead of the album strip on a worker thread: what the next
// steps will show is decoded and scaled into the picture cache before the step
// comes, the direction of travel first. Drawing stays on the main thread; the
// worker only fills the picture cache, and a draw never waits for a decode it
// does not need. The worker knows the albums; the decoding is the drawing
// toolkit's, registered with SetCoverDecoder (gui/imagecache.h does it).
#pragma once

#include <string>
#include <vector>

struct CoverSize {
  int w, h;
  bool operator==(const CoverSize& o) const { return w == o.w && h == o.h; }
};

// What decodes a cover for the worker. `prepare` runs on the thread that starts
// the worker, before it starts; `decode` runs on the worker: it decodes `file`
// and keeps it scaled to each of `sizes`.
struct CoverDecoder {
  void (*prepare)();
  void (*decode)(const std::string& file, const std::vector<CoverSize>& sizes);
};

// Without a decoder the worker only looks up the albums' covers. Returns the
// decoder set before.
CoverDecoder SetCoverDecoder(CoverDecoder decoder);

// Replaces what the worker has queued and not begun with the covers of these
// album folders, in this order, each to be kept scaled to every one of `sizes`.
// Starts the worker at the first call.
void PrefetchCovers(const std::vector<std::string>& albumdirs, const std::vector<CoverSize>& sizes);

// The albums just beyond both ends of the strip around `current` (its slots
// filled from `dirlist` as LoadCoverList fills them), those on the side of
// `direction` first (+1 right, -1 left, 0 a jump: both sides in turn).
std::vector<std::string> AlbumsAhead(const std::vector<std::string>& dirlist, int current, int direction);

// What the strip calls after a move: the covers of AlbumsAhead at the sizes of
// the strip's cover buttons (CoverSizes of gui/imagecache.h).
void PrefetchStrip(const std::vector<std::string>& dirlist, int current, int direction,
                   const std::vector<CoverSize>& sizes);

// A cover a draw is waiting for: decoded before anything else queued, at w x h
// and the strip's sizes.
void DecodeSoon(const std::string& file, int w, int h);

// True while the worker runs: the strip has moved and its covers are decoded
// ahead, so a draw leaves every cover it misses to the worker.
bool DecodeAheadRunning();

// Stops the worker, waiting for the decode it is in, and drops its queue. The
// next PrefetchCovers or DecodeSoon starts it again.
void StopDecodeAhead();
