// Two shelves of pictures, each checked against the file on every use:
//
// - decoded: one per file, the picture LoadImage gives (16- and 24-bit ones in
//   the 32-bit form the scaler turns them into). A cover travelling through the
//   strip is drawn at up to four sizes (80, 100, 120, 160); each new size is
//   scaled from the kept picture instead of decoding the file again, so a strip
//   step decodes only the cover entering it.
// - scaled: one per file and size, so that going back over covers shown before
//   neither decodes nor scales.
//
// Callers always get their own copy of a scaled picture: the missing-cover
// placeholder gets captions written onto it and DrawImage may set a picture's
// alpha, so no caller ever holds a surface of the cache itself. A copy of a
// scaled cover is a plain memcpy of at most 180 x 180 pixels, far below the cost
// of scaling it again.
#include "gui/imagecache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <tuple>

#include "gui/draw.h"
#include "gui/embeddedpicture.h"
#include "library/trackfile.h"

namespace {

// 32 MiB of scaled pixels. Scaled pictures are 32-bit: a strip position holds the
// centre cover (160 x 160, 100 KiB) and three pairs of neighbours (120, 100 and
// 80 wide: 56, 39 and 25 KiB), about 340 KiB; the now-playing cover adds 127 KiB.
// Each strip step shows at most four pictures the steps before it have not (the
// three slots on the far side repeat sizes seen on the way in), about 220 KiB,
// so the budget holds the pictures of the last 140 or so steps: walking back
// over anything browsed recently is served from the cache.
const size_t SCALED_BUDGET = 32u << 20;

// 40 MiB of decoded pixels, a budget of its own: a decoded cover is large (a
// 1000 x 1000 picture takes 2.9 MiB at 24 bits, 3.8 MiB at 32) and in one
// budget a few of them would push out hundreds of scaled pictures, making every
// step back scale again. The strip needs its seven covers plus the one entering
// it: stepping left, the entering cover is drawn first, and with room for only
// seven the least recent one would be the next cover to draw, so every step
// would decode every cover. 40 MiB holds ten 1000 x 1000 covers at 32 bits (more
// for smaller ones), the strip and the now-playing cover with one to spare; with
// the scaled pictures that is at most 72 MiB of the handheld's 256 MB.
const size_t DECODED_BUDGET = 40u << 20;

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

size_t PixelBytes(const SDL_Surface* pic) { return static_cast<size_t>(pic->h) * pic->pitch; }

// Pictures under a byte budget, least recently used out first, each with the
// stamp of the file it came from.
template <typename Key>
class Shelf {
 public:
  explicit Shelf(size_t budget) : budget_(budget) {}
  // What a program left on a shelf goes with it; the player itself clears the
  // cache before SDL_Quit. The pictures are software surfaces: freeing them needs no video.
  ~Shelf() { EvictTo(0); }
  Shelf(const Shelf&) = delete;
  Shelf& operator=(const Shelf&) = delete;

  // The picture kept under `key` while its file still has `stamp` (null: the file
  // is gone), made the most recent; a stale picture is dropped. The shelf keeps it.
  SDL_Surface* Find(const Key& key, const FileStamp* stamp) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    auto it = found->second;
    if (!stamp || !SameStamp(it->stamp, *stamp)) {
      Drop(it);
      return nullptr;
    }
    items_.splice(items_.begin(), items_, it);
    return it->pic;
  }

  bool Fits(size_t bytes) const { return bytes <= budget_; }

  // Takes `pic` and returns true, or leaves it to the caller when it is larger
  // than the whole budget.
  bool Put(const Key& key, const FileStamp& stamp, SDL_Surface* pic) {
    const size_t bytes = PixelBytes(pic);
    if (!Fits(bytes)) return false;
    auto old = index_.find(key);
    if (old != index_.end()) Drop(old->second);
    EvictTo(budget_ - bytes);
    items_.push_front(Item{key, stamp, pic, bytes});
    index_[key] = items_.begin();
    bytes_ += bytes;
    return true;
  }

  // Evicts until `bytes` more fit and hands back one evicted picture for which
  // `reusable` holds instead of freeing it (null when there is none); the caller owns it.
  template <typename Reusable>
  SDL_Surface* MakeRoom(size_t bytes, Reusable reusable) {
    SDL_Surface* spare = nullptr;
    while (bytes_ + bytes > budget_ && !items_.empty()) {
      auto last = std::prev(items_.end());
      if (!spare && reusable(last->pic)) {
        spare = last->pic;
        ++spare->refcount;  // Drop frees one reference
      }
      Drop(last);
    }
    return spare;
  }

  void SetBudget(size_t bytes) {
    budget_ = bytes;
    EvictTo(bytes);
  }
  void EvictTo(size_t bytes) {
    while (bytes_ > bytes && !items_.empty()) Drop(std::prev(items_.end()));
  }
  size_t Budget() const { return budget_; }
  size_t Bytes() const { return bytes_; }
  size_t Count() const { return items_.size(); }

 private:
  struct Item {
    Key key;
    FileStamp stamp;
    SDL_Surface* pic;
    size_t bytes;
  };
  using Items = std::list<Item>;  // most recently used first

  void Drop(typename Items::iterator it) {
    bytes_ -= it->bytes;
    SDL_FreeSurface(it->pic);
    index_.erase(it->key);
    items_.erase(it);
  }

  Items items_;
  std::map<Key, typename Items::iterator> index_;
  size_t budget_;
  size_t bytes_ = 0;
};

using ScaledKey = std::tuple<std::string, int, int>;

struct ImageCache {
  Shelf<std::string> decoded{DECODED_BUDGET};
  Shelf<ScaledKey> scaled{SCALED_BUDGET};
  unsigned long hits = 0, loads = 0, decodes = 0;
};

ImageCache cache;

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

// `decoded` scaled to w x h by resizeImage, which frees the picture it is given:
// the extra reference leaves `decoded` to its owner.
SDL_Surface* ScaledFrom(SDL_Surface* decoded, int w, int h) {
  SDL_Surface* pic = decoded;
  ++pic->refcount;
  resizeImage(pic, w, h);
  return pic;
}

// The scaler works on 8- and 32-bit pictures; any other depth it first copies,
// on every call, into a 32-bit picture of its own (bytes red, green, blue, alpha)
// with a plain blit, so keyed pixels stay transparent black. For a 1000 x 1000
// cover that copy costs far more than the scaling, so a decoded picture is kept
// as that very copy, made once.
bool ScalerCopies(const SDL_Surface* pic) {
  return pic->format->BitsPerPixel != 8 && pic->format->BitsPerPixel != 32;
}

// The masks of that 32-bit form.
const bool LITTLE_ENDIAN_PIXELS = SDL_BYTEORDER == SDL_LIL_ENDIAN;
const Uint32 SCALER_R = LITTLE_ENDIAN_PIXELS ? 0x000000ff : 0xff000000;
const Uint32 SCALER_G = LITTLE_ENDIAN_PIXELS ? 0x0000ff00 : 0x00ff0000;
const Uint32 SCALER_B = LITTLE_ENDIAN_PIXELS ? 0x00ff0000 : 0x0000ff00;
const Uint32 SCALER_A = LITTLE_ENDIAN_PIXELS ? 0xff000000 : 0x000000ff;

bool IsScalerFormat(const SDL_PixelFormat* f) {
  return f->BitsPerPixel == 32 && f->Rmask == SCALER_R && f->Gmask == SCALER_G && f->Bmask == SCALER_B &&
         f->Amask == SCALER_A;
}

SDL_Surface* NewScalerPicture(int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, SCALER_R, SCALER_G, SCALER_B, SCALER_A);
}

// Bytes a decoded picture takes kept.
size_t KeptBytes(const SDL_Surface* pic) {
  return ScalerCopies(pic) ? static_cast<size_t>(pic->w) * pic->h * 4 : PixelBytes(pic);
}

// True for 24-bit pictures whose bytes are red, green, blue in that order, as the
// JPEG and PNG decoders give them.
bool IsRgb24(const SDL_PixelFormat* f) {
  return f->BitsPerPixel == 24 && f->Rmask == (LITTLE_ENDIAN_PIXELS ? 0x0000ffu : 0xff0000u) &&
         f->Gmask == 0x00ff00u && f->Bmask == (LITTLE_ENDIAN_PIXELS ? 0xff0000u : 0x0000ffu);
}

// What SDL's blit makes of such a picture on a zeroed RGBA picture, at a fraction
// of its cost (the blit converts each pixel through masks and shifts): bytes red,
// green, blue and an opaque alpha; a pixel of the colour key is left out, so it
// stays transparent black.
void CopyRgb24(SDL_Surface* from, SDL_Surface* to) {
  const bool keyed = (from->flags & SDL_SRCCOLORKEY) != 0;
  Uint8 kr = 0, kg = 0, kb = 0;
  SDL_GetRGB(from->format->colorkey, from->format, &kr, &kg, &kb);
  SDL_LockSurface(from);
  for (int y = 0; y < from->h; ++y) {
    const Uint8* in = static_cast<const Uint8*>(from->pixels) + y * from->pitch;
    Uint8* out = static_cast<Uint8*>(to->pixels) + y * to->pitch;
    for (int x = 0; x < from->w; ++x, in += 3, out += 4) {
      if (keyed && in[0] == kr && in[1] == kg && in[2] == kb) continue;
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 0xff;
    }
  }
  SDL_UnlockSurface(from);
}

// The picture the scaler would copy `decoded` into, written into `spare` (a
// scaler-format picture of the same size, or null for a new one). It carries the
// decoded picture's colour key (without RLE: it is only read, never blitted), so
// that resizeImage keys every scaled picture as it keys one made from the
// decoded picture itself. Frees `decoded`; null when the copy cannot be made.
SDL_Surface* ScalerInput(SDL_Surface* decoded, SDL_Surface* spare) {
  SDL_Surface* copy = spare ? spare : NewScalerPicture(decoded->w, decoded->h);
  if (copy && spare) {
    SDL_SetColorKey(copy, 0, 0);
    std::memset(copy->pixels, 0, static_cast<size_t>(copy->h) * copy->pitch);
  }
  if (copy && IsRgb24(decoded->format)) {
    CopyRgb24(decoded, copy);
  } else if (copy && SDL_BlitSurface(decoded, nullptr, copy, nullptr) != 0) {
    SDL_FreeSurface(copy);
    copy = nullptr;
  }
  if (copy && (decoded->flags & SDL_SRCCOLORKEY)) SDL_SetColorKey(copy, SDL_SRCCOLORKEY, decoded->format->colorkey);
  SDL_FreeSurface(decoded);
  return copy;
}

// A freshly decoded picture made ready to keep: room is made for it first, and
// the memory of a dropped picture of the same size is written again rather than
// fresh memory taken (writing fresh memory costs page faults: as much as the
// copy itself).
SDL_Surface* ReadyToKeep(SDL_Surface* decoded) {
  const int w = decoded->w, h = decoded->h;
  SDL_Surface* spare = cache.decoded.MakeRoom(KeptBytes(decoded), [w, h](const SDL_Surface* pic) {
    return pic->w == w && pic->h == h && IsScalerFormat(pic->format);
  });
  if (!ScalerCopies(decoded)) {
    if (spare) SDL_FreeSurface(spare);
    return decoded;
  }
  return ScalerInput(decoded, spare);
}

// The decoded picture of a file, kept or freshly loaded; null when it cannot be
// loaded (logged by LoadImage). `owned` tells the caller it must free the picture:
// one that is not kept is scaled as LoadImage gives it.
SDL_Surface* Decoded(const std::string& file, const FileStamp* stamp, bool& owned) {
  owned = false;
  if (SDL_Surface* kept = cache.decoded.Find(file, stamp)) return kept;
  SDL_Surface* pic = IsTrackFile(file) ? LoadEmbeddedPicture(file) : LoadImage(file);
  if (!pic) return nullptr;
  ++cache.decodes;
  owned = !stamp || !cache.decoded.Fits(KeptBytes(pic));
  if (owned) return pic;
  pic = ReadyToKeep(pic);
  if (pic && !cache.decoded.Put(file, *stamp, pic)) owned = true;
  return pic;
}

}  // namespace

SDL_Surface* CachedScaledImage(const std::string& file, int w, int h) {
  FileStamp stamp;
  const FileStamp* current = StampOf(file, stamp) ? &stamp : nullptr;
  const ScaledKey key(file, w, h);
  if (SDL_Surface* kept = cache.scaled.Find(key, current)) {
    ++cache.hits;
    return CopySurface(kept);
  }
  // Failures are never kept, so a missing or unreadable file is logged at every draw.
  bool owned = false;
  SDL_Surface* decoded = Decoded(file, current, owned);
  if (!decoded) return nullptr;
  SDL_Surface* pic = ScaledFrom(decoded, w, h);
  if (owned) SDL_FreeSurface(decoded);
  if (!pic) return nullptr;
  ++cache.loads;
  if (current && cache.scaled.Fits(PixelBytes(pic))) {
    SDL_Surface* copy = CopySurface(pic);
    if (copy && !cache.scaled.Put(key, stamp, copy)) SDL_FreeSurface(copy);
  }
  return pic;
}

void ClearImageCache() {
  cache.scaled.EvictTo(0);
  cache.decoded.EvictTo(0);
  cache.hits = cache.loads = cache.decodes = 0;
}

void SetImageCacheBudget(size_t bytes) { cache.scaled.SetBudget(bytes); }
size_t ImageCacheBudget() { return cache.scaled.Budget(); }

void SetDecodedCacheBudget(size_t bytes) { cache.decoded.SetBudget(bytes); }
size_t DecodedCacheBudget() { return cache.decoded.Budget(); }

ImageCacheStats GetImageCacheStats() {
  return {cache.scaled.Count(), cache.scaled.Bytes(), cache.decoded.Count(), cache.decoded.Bytes(),
          cache.hits,           cache.loads,          cache.decodes};
}
