// Pictures kept between draws: each cover file is decoded once while it stays in
// the album strip, each size it is drawn at is scaled once, and stepping the strip
// back over covers it has shown neither decodes nor scales them again.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "gui/buttons.h"
#include "library/decodeahead.h"

// The picture in `file` scaled to w x h as LoadImage and resizeImage make it
// (a JPEG cover decoded at a reduced DCT scale first), or null when it cannot be
// loaded (logged as by LoadImage, at every call). The caller owns the result and
// may draw on it and must free it. A kept picture, scaled or decoded, is used
// only while its file looks the same (device, inode, size, modification and
// change times); otherwise it is loaded again.
// With `pending`, a cover that would take long to decode (a very large one) is
// left to the decode-ahead worker: null comes back with *pending set, and
// TakeArrivedCovers turns true once it is ready. Without, the call decodes what
// it needs itself (waiting for the worker only when it is decoding that very file).
SDL_Surface* CachedScaledImage(const std::string& file, int w, int h, bool* pending = nullptr);

// True once after a cover drawn as pending has been decoded (or has failed):
// the covers want drawing again.
bool TakeArrivedCovers();

// For the decode-ahead worker (registered as its decoder), on its thread: decodes `file` unless every size
// is kept already and keeps it scaled to each size. Failures are not logged
// here; a draw of the file logs them.
void DecodeAheadInto(const std::string& file, const std::vector<CoverSize>& sizes);

// The sizes the strip's cover buttons are drawn at, each once: what the
// decode-ahead worker keeps each cover scaled to.
std::vector<CoverSize> CoverSizes(const std::vector<buttonstruct>& covers);

// Frees every kept picture and sets the counts of GetImageCacheStats to 0.
void ClearImageCache();

// Byte budget for the scaled pictures kept; the least recently drawn go first.
// A smaller budget evicts at once; 0 keeps none (every draw scales).
void SetImageCacheBudget(size_t bytes);
size_t ImageCacheBudget();

// Byte budget of its own for the decoded pictures the scaled ones are made from,
// least recently drawn out first; a picture larger than the budget is not kept.
// 0 keeps none (every draw that scales decodes its file).
void SetDecodedCacheBudget(size_t bytes);
size_t DecodedCacheBudget();

struct ImageCacheStats {
  size_t entries;         // scaled pictures held
  size_t bytes;           // their pixel bytes
  size_t decodedEntries;  // decoded pictures held
  size_t decodedBytes;    // their pixel bytes
  unsigned long hits;     // draws served from a kept scaled picture
  unsigned long loads;    // scaled pictures made
  unsigned long decodes;  // files decoded by the drawing thread
  unsigned long aheadDecodes;  // files decoded by the decode-ahead worker
  unsigned long pending;       // draws that left their cover to the worker
};
ImageCacheStats GetImageCacheStats();
