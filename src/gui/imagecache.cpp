// Scaled pictures kept between draws, keyed by file and size and checked against
// the file on every use. Callers always get their own copy: the missing-cover
// placeholder gets captions written onto it and DrawImage may set a picture's
// alpha, so no caller ever holds a surface of the cache itself. A copy of a
// scaled cover is a plain memcpy of at most 180 x 180 pixels, far below the cost
// of decoding it again.
#include "gui/imagecache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <tuple>

#include "gui/draw.h"

namespace {

// 32 MiB of pixels. Scaled pictures are 32-bit: a strip position holds the
// centre cover (160 x 160, 100 KiB) and three pairs of neighbours (120, 100 and
// 80 wide: 56, 39 and 25 KiB), about 340 KiB; the now-playing cover adds 127 KiB.
// Each strip step shows at most four pictures the steps before it have not (the
// three slots on the far side repeat sizes seen on the way in), about 220 KiB,
// so the budget holds the pictures of the last 140 or so steps: walking back
// over anything browsed recently is served from the cache, while the handheld's
// 256 MB of memory keeps plenty for everything else.
const size_t DEFAULT_BUDGET = 32u << 20;

// What tells a file's content has changed: a rewrite changes the size or the
// times, a replacement by rename the inode, a chmod the change time (an
// unreadable file must be logged again). Times carry nanoseconds; a rewrite of
// the same size within one tick of the file system's clock (two seconds on FAT)
// goes unseen until the file changes again.
struct FileStamp {
  dev_t dev;
  ino_t ino;
  off_t size;
  timespec mtime, ctime;
};

struct Entry {
  std::string file;
  int w, h;
  FileStamp stamp;
  SDL_Surface* pic;
  size_t bytes;
};

using Key = std::tuple<std::string, int, int>;
using Recency = std::list<Entry>;  // most recently drawn first

struct ImageCache {
  Recency entries;
  std::map<Key, Recency::iterator> index;
  size_t budget = DEFAULT_BUDGET;
  size_t bytes = 0;
  unsigned long hits = 0, loads = 0;
  // What a program left in the cache goes with it; the player itself clears it
  // before SDL_Quit. The pictures are software surfaces: freeing them needs no video.
  ~ImageCache() {
    for (Entry& entry : entries) SDL_FreeSurface(entry.pic);
  }
};

ImageCache cache;

bool StampOf(const std::string& file, FileStamp& stamp) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return false;
  stamp = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  return true;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool SameStamp(const FileStamp& a, const FileStamp& b) {
  return a.dev == b.dev && a.ino == b.ino && a.size == b.size && SameTime(a.mtime, b.mtime) &&
         SameTime(a.ctime, b.ctime);
}

// An exact copy: same pixel format and palette, same pixels (alpha included),
// same colour key and surface alpha.
SDL_Surface* CopySurface(SDL_Surface* src) {
  const SDL_PixelFormat* f = src->format;
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, src->w, src->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                           f->Bmask, f->Amask);
  if (!copy) return nullptr;
  if (f->palette && copy->format->palette) {
    SDL_Palette* to = copy->format->palette;
    to->ncolors = std::min(f->palette->ncolors, to->ncolors);
    std::memcpy(to->colors, f->palette->colors, to->ncolors * sizeof(SDL_Color));
  }
  if (SDL_LockSurface(src) == 0) {
    const size_t row = static_cast<size_t>(src->w) * f->BytesPerPixel;
    for (int y = 0; y < src->h; ++y) {
      std::memcpy(static_cast<Uint8*>(copy->pixels) + y * copy->pitch,
                  static_cast<const Uint8*>(src->pixels) + y * src->pitch, row);
    }
    SDL_UnlockSurface(src);
  }
  const Uint32 rle = (src->flags & SDL_RLEACCELOK) ? SDL_RLEACCEL : 0;
  SDL_SetColorKey(copy, (src->flags & SDL_SRCCOLORKEY) ? (SDL_SRCCOLORKEY | rle) : 0, f->colorkey);
  SDL_SetAlpha(copy, (src->flags & SDL_SRCALPHA) ? (SDL_SRCALPHA | rle) : 0, f->alpha);
  return copy;
}

void Drop(Recency::iterator it) {
  cache.bytes -= it->bytes;
  SDL_FreeSurface(it->pic);
  cache.index.erase(Key(it->file, it->w, it->h));
  cache.entries.erase(it);
}

void EvictTo(size_t budget) {
  while (cache.bytes > budget && !cache.entries.empty()) Drop(std::prev(cache.entries.end()));
}

// Keeps a copy of a freshly scaled picture; one larger than the whole budget is not kept.
void Keep(const std::string& file, int w, int h, const FileStamp& stamp, SDL_Surface* pic) {
  const size_t bytes = static_cast<size_t>(pic->h) * pic->pitch;
  if (bytes > cache.budget) return;
  SDL_Surface* copy = CopySurface(pic);
  if (!copy) return;
  EvictTo(cache.budget - bytes);
  cache.entries.push_front(Entry{file, w, h, stamp, copy, bytes});
  cache.index[Key(file, w, h)] = cache.entries.begin();
  cache.bytes += bytes;
}

// The copy of a cached picture whose file is unchanged; null when there is none.
SDL_Surface* FromCache(const Key& key, bool stamped, const FileStamp& stamp) {
  auto found = cache.index.find(key);
  if (found == cache.index.end()) return nullptr;
  Recency::iterator it = found->second;
  SDL_Surface* copy = (stamped && SameStamp(it->stamp, stamp)) ? CopySurface(it->pic) : nullptr;
  if (!copy) {
    Drop(it);
    return nullptr;
  }
  cache.entries.splice(cache.entries.begin(), cache.entries, it);
  ++cache.hits;
  return copy;
}

}  // namespace

SDL_Surface* CachedScaledImage(const std::string& file, int w, int h) {
  FileStamp stamp;
  const bool stamped = StampOf(file, stamp);
  if (SDL_Surface* copy = FromCache(Key(file, w, h), stamped, stamp)) return copy;
  // Failures are never kept, so a missing or unreadable file is logged at every draw.
  SDL_Surface* pic = LoadImage(file);
  if (!pic) return nullptr;
  resizeImage(pic, w, h);
  if (!pic) return nullptr;
  ++cache.loads;
  if (stamped) Keep(file, w, h, stamp, pic);
  return pic;
}

void ClearImageCache() {
  EvictTo(0);
  cache.hits = cache.loads = 0;
}

void SetImageCacheBudget(size_t bytes) {
  cache.budget = bytes;
  EvictTo(bytes);
}

size_t ImageCacheBudget() { return cache.budget; }

ImageCacheStats GetImageCacheStats() {
  return {cache.entries.size(), cache.bytes, cache.hits, cache.loads};
}
