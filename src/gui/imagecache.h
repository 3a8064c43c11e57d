// Scaled pictures kept between draws, so that stepping the album strip back over
// covers it has shown does not decode and scale them again.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

// The picture in `file` scaled to w x h, magenta-keyed like LoadImage and
// resizeImage make it, or null when it cannot be loaded (logged as by LoadImage,
// at every call). The caller owns the result and may draw on it and must free it.
// A picture is taken from the cache only while its file looks the same (device,
// inode, size, modification and change times); otherwise it is loaded again.
SDL_Surface* CachedScaledImage(const std::string& file, int w, int h);

// Frees every cached picture and sets the counts of GetImageCacheStats to 0.
void ClearImageCache();

// Byte budget for the pixels kept; the least recently drawn pictures go first.
// A smaller budget evicts at once; 0 keeps nothing (every draw decodes).
void SetImageCacheBudget(size_t bytes);
size_t ImageCacheBudget();

struct ImageCacheStats {
  size_t entries;     // pictures held
  size_t bytes;       // their pixel bytes
  unsigned long hits;   // draws served from the cache
  unsigned long loads;  // pictures decoded and scaled
};
ImageCacheStats GetImageCacheStats();
