// Two shelves of pictures, each checked against the file on every use:
//
// - decoded: one per file, the picture LoadImage gives (16- and 24-bit ones in
//   the 32-bit form the scaler turns them into); a user's JPEG decoded at the
//   smallest DCT scale that covers the sizes it is drawn at, a very large picture
//   reduced (gui/picture.h). A cover travelling through the strip is drawn at up
//   to four sizes (80, 100, 120, 160); each new size is scaled from the kept
//   picture instead of decoding the file again.
// - scaled: one per file and size, so that going back over covers shown before
//   neither decodes nor scales.
//
// The decode-ahead worker (gui/decodeahead.h) fills both shelves from its own
// thread, so one lock guards them; nothing is decoded or scaled while it is
// held, only looked up, copied and put. A picture handed out of the decoded
// shelf carries an extra reference, released under the lock, so that the other
// thread dropping it from the shelf cannot free it under its user.
//
// A user's cover with no see-through pixel is kept scaled without its alpha
// channel, in the window's byte order: it draws the same pixels with a plain
// copy instead of a blend.
//
// Callers always get their own copy of a scaled picture: the missing-cover
// placeholder gets captions written onto it and DrawImage may set a picture's
// alpha, so no caller ever holds a surface of the cache itself. A copy of a
// scaled cover is a plain memcpy of at most 180 x 180 pixels, far below the cost
// of scaling it again.
#include "gui/imagecache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "gui/decodeahead.h"
#include "gui/draw.h"
#include "gui/embeddedpicture.h"
#include "gui/picture.h"
#include "host/log.h"
#include "host/wake.h"
#include "library/trackfile.h"

namespace {

// Budgets follow the machine: a twenty-fourth of its memory in all (21 MiB of
// a 512 MiB machine, 10 of the 256 MB handheld), at most 32 MiB, two thirds of
// it for scaled pictures. Scaled pictures are 32-bit: a strip position holds the
// centre cover (160 x 160, 100 KiB) and three pairs of neighbours (120, 100 and
// 80 wide: 56, 39 and 25 KiB), about 340 KiB; the now-playing cover adds 127
// KiB. A cover that enters the strip passes through all four sizes, about 220
// KiB, so 7 MiB holds the pictures of the last 30 or so steps, 21 MiB of 100.
//
// The decoded pictures have a budget of their own, so that a few large ones
// cannot push out hundreds of scaled ones: a JPEG cover is kept at the DCT
// scale just above the largest size (1000 x 1000 at 250 x 250, 244 KiB), any
// other reduced to every k-th pixel (a 1000 x 1000 PNG at 200 x 200, 156 KiB). The decode-ahead worker scales every
// cover to the strip's sizes as it decodes it, so the strip does not depend on
// this shelf; it saves decodes for a size not made ahead (the now-playing cover).
const size_t BUDGETS_MAX = 32u << 20;
const size_t BUDGETS_MIN = 6u << 20;

size_t MachineMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(page) : 0;
}

size_t AllBudgets() {
  const size_t memory = MachineMemory();
  if (memory == 0) return BUDGETS_MIN;
  return std::max(BUDGETS_MIN, std::min(BUDGETS_MAX, memory / 24));
}

const size_t SCALED_BUDGET = AllBudgets() / 3 * 2;
const size_t DECODED_BUDGET = AllBudgets() / 3;

// A JPEG is decoded to cover at least this size until the strip says which
// sizes it draws: the now-playing cover's, the largest one drawn.
const int DEFAULT_SIDE = 180;

// Work that makes a main-thread draw wait too long is left to the worker when
// the caller can draw a placeholder meanwhile: JPEG files of more bytes (its
// entropy decoding costs by the byte, whatever the scale) or pixels, and other
// pictures of more pixels than these. Once the strip moves (the worker runs),
// every cover a draw misses is left to it.
const size_t SLOW_JPEG_BYTES = 2u << 20;
const long long SLOW_JPEG_PIXELS = 16ll << 20;
const long long SLOW_PIXELS = 2ll << 20;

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
  // `whole` tells whether it was put as the whole picture (not reduced).
  SDL_Surface* Find(const Key& key, const FileStamp* stamp, bool* whole = nullptr) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    auto it = found->second;
    if (!stamp || !SameStamp(it->stamp, *stamp)) {
      Drop(it);
      return nullptr;
    }
    items_.splice(items_.begin(), items_, it);
    if (whole) *whole = it->whole;
    return it->pic;
  }

  bool Fits(size_t bytes) const { return bytes <= budget_; }

  // Takes `pic` and returns true, or leaves it to the caller when it is larger
  // than the whole budget.
  bool Put(const Key& key, const FileStamp& stamp, SDL_Surface* pic, bool whole = true) {
    const size_t bytes = PixelBytes(pic);
    if (!Fits(bytes)) return false;
    auto old = index_.find(key);
    if (old != index_.end()) Drop(old->second);
    EvictTo(budget_ - bytes);
    items_.push_front(Item{key, stamp, pic, bytes, whole});
    index_[key] = items_.begin();
    bytes_ += bytes;
    return true;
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
    bool whole;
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
using Lock = std::unique_lock<std::mutex>;

struct Failure {
  FileStamp stamp;
  std::string error;
};

struct ImageCache {
  std::mutex lock;
  std::condition_variable finished;  // the worker is done with a file
  std::string inflight;              // the file the worker is decoding
  std::set<std::string> awaited;     // files drawn as pending, wanted again when ready
  std::map<std::string, Failure> failed;  // what the worker could not decode, until the file changes
  bool arrived = false;
  int side = DEFAULT_SIDE;
  Shelf<std::string> decoded{DECODED_BUDGET};
  Shelf<ScaledKey> scaled{SCALED_BUDGET};
  unsigned long hits = 0, loads = 0, decodes = 0, aheadDecodes = 0, pending = 0;
  // The worker uses the shelves: it stops before they go.
  ~ImageCache() { StopDecodeAhead(); }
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

SDL_Surface* NewScalerPicture(int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, SCALER_R, SCALER_G, SCALER_B, SCALER_A);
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

// The picture the scaler would copy `decoded` into. It carries the decoded
// picture's colour key (without RLE: it is only read, never blitted), so that
// resizeImage keys every scaled picture as it keys one made from the decoded
// picture itself. Frees `decoded`; null when the copy cannot be made.
SDL_Surface* ScalerInput(SDL_Surface* decoded) {
  SDL_Surface* copy = NewScalerPicture(decoded->w, decoded->h);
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

struct Fresh {
  SDL_Surface* pic = nullptr;
  bool whole = true;  // not reduced: fit for any size
  std::string error;  // why there is none (empty when LoadImage logged it)
};

// A file decoded into the form it is kept in, on the calling thread, with no
// lock held. The program's own artwork goes through LoadImage (keyed; it logs
// its failures itself); covers, and the pictures inside track files, are
// decoded to cover `side` x `side`.
Fresh DecodeToKeep(const std::string& file, int side) {
  Fresh f;
  PictureInfo info;
  if (IsProgramArtwork(file)) {
    f.pic = LoadImage(file);
  } else if (IsTrackFile(file)) {
    f.pic = DecodeEmbeddedPicture(file, side, f.error, info);
  } else {
    f.pic = DecodePictureFile(file, side, f.error, &info);
  }
  f.whole = !f.pic || IsProgramArtwork(file) || (f.pic->w == info.w && f.pic->h == info.h);
  if (f.pic && ScalerCopies(f.pic)) f.pic = ScalerInput(f.pic);
  if (!f.pic && f.error.empty() && !IsProgramArtwork(file)) f.error = "out of memory";
  return f;
}

void LogFailure(const std::string& file, const std::string& error) {
  if (!error.empty()) Log("Could not load image (", file, "). Error: ", error);
}

// The kept decoded picture of `file` fit to scale to w x h, with a reference
// for the caller (released with SDL_FreeSurface under the lock); lock held.
SDL_Surface* UsableDecoded(const std::string& file, const FileStamp* stamp, int w, int h) {
  bool whole = true;
  SDL_Surface* pic = cache.decoded.Find(file, stamp, &whole);
  if (!pic || (!whole && (pic->w < w || pic->h < h))) return nullptr;
  ++pic->refcount;
  return pic;
}

// Puts a fresh picture on the decoded shelf when it fits; either way hands
// back the caller's reference to it. Lock held.
SDL_Surface* KeepDecoded(const std::string& file, const FileStamp* stamp, const Fresh& f) {
  if (stamp && cache.decoded.Fits(PixelBytes(f.pic)) && cache.decoded.Put(file, *stamp, f.pic, f.whole)) {
    ++f.pic->refcount;
  }
  return f.pic;
}

// The form an opaque cover is kept in: 32-bit without an alpha channel, bytes
// as the window's 32-bit surface has them (X11 and SDL's own default), so that
// drawing it is a plain row copy. Drawn with per-pixel alpha, the scaled 32-bit
// picture blends every pixel through masks and shifts: over a strip position's
// 87,000 cover pixels that blend was most of a step's cost on the main thread,
// and an opaque pixel blends to itself.
const Uint32 OPAQUE_R = 0xff0000, OPAQUE_G = 0x00ff00, OPAQUE_B = 0x0000ff;

// True when every pixel of a 32-bit picture with an alpha channel is opaque.
bool AllOpaque(SDL_Surface* pic) {
  const SDL_PixelFormat* f = pic->format;
  for (int y = 0; y < pic->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pic->pixels) + y * pic->pitch);
    for (int x = 0; x < pic->w; ++x) {
      if ((row[x] & f->Amask) != f->Amask) return false;
    }
  }
  return true;
}

// A user's cover with no see-through pixel and no colour key in the opaque
// form, `pic` freed; any other picture as it is.
SDL_Surface* OpaqueWhenItIs(const std::string& file, SDL_Surface* pic) {
  const SDL_PixelFormat* f = pic->format;
  const bool eightBitChannels = f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
  if (IsProgramArtwork(file) || f->BitsPerPixel != 32 || f->Amask == 0 || !eightBitChannels ||
      (pic->flags & SDL_SRCCOLORKEY) || SDL_MUSTLOCK(pic) || !AllOpaque(pic)) {
    return pic;
  }
  SDL_Surface* opaque = SDL_CreateRGBSurface(SDL_SWSURFACE, pic->w, pic->h, 32, OPAQUE_R, OPAQUE_G, OPAQUE_B, 0);
  if (!opaque) return pic;
  for (int y = 0; y < pic->h; ++y) {
    const Uint32* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pic->pixels) + y * pic->pitch);
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(opaque->pixels) + y * opaque->pitch);
    for (int x = 0; x < pic->w; ++x) {
      const Uint32 p = in[x];
      out[x] = (((p & f->Rmask) >> f->Rshift) << 16) | (((p & f->Gmask) >> f->Gshift) << 8) |
               ((p & f->Bmask) >> f->Bshift);
    }
  }
  SDL_FreeSurface(pic);
  return opaque;
}

// `decoded` scaled to w x h and kept; the caller's copy. Lock held.
SDL_Surface* ScaleAndKeep(const std::string& file, const FileStamp* stamp, SDL_Surface* decoded, int w, int h) {
  SDL_Surface* pic = ScaledFrom(decoded, w, h);
  if (!pic) return nullptr;
  pic = OpaqueWhenItIs(file, pic);
  ++cache.loads;
  if (stamp && cache.scaled.Fits(PixelBytes(pic))) {
    SDL_Surface* copy = CopySurface(pic);
    if (copy && !cache.scaled.Put(ScaledKey(file, w, h), *stamp, copy)) SDL_FreeSurface(copy);
  }
  return pic;
}

// Whether the worker is decoding `file` right now. Lock held.
bool WorkerOn(const std::string& file) { return !cache.inflight.empty() && cache.inflight == file; }

// The worker is done with `file`: whoever drew it as pending wants the strip again. Lock held.
void FinishedLocked(const std::string& file) {
  if (cache.awaited.erase(file)) {
    cache.arrived = true;
    WakeMainLoop();  // the strip shows it in place of its placeholder
  }
  cache.finished.notify_all();
}

// Leaves `file` to the worker: the caller draws a placeholder for now. Lock held.
SDL_Surface* Later(const std::string& file, int w, int h, bool* pending) {
  cache.awaited.insert(file);
  ++cache.pending;
  *pending = true;
  if (!WorkerOn(file)) DecodeSoon(file, w, h);
  return nullptr;
}

enum class Plan { NOW, LATER, REFUSE };

// Whether a cover is decoded on this thread, left to the worker or refused,
// from its header alone (`error` says why it is refused). No lock held.
Plan PlanDecode(const std::string& file, int side, std::string& error) {
  PictureInfo info;
  size_t bytes = 0;
  // A track file is no picture file: its picture is read from its tags, which
  // is left to the worker like any decode, without reading the track's start here.
  if (IsTrackFile(file)) return DecodeAheadRunning() ? Plan::LATER : Plan::NOW;
  if (!ReadPictureFileInfo(file, info, bytes)) return Plan::NOW;
  if (!FitsDecodeBound(info, side, error)) return Plan::REFUSE;
  const long long pixels = static_cast<long long>(info.w) * info.h;
  const bool slow = info.jpeg ? bytes > SLOW_JPEG_BYTES || pixels > SLOW_JPEG_PIXELS : pixels > SLOW_PIXELS;
  return slow || DecodeAheadRunning() ? Plan::LATER : Plan::NOW;
}

// The decoded picture to scale `file` to w x h from, with a reference for the
// caller; null when it cannot be had (logged) or, with `pending`, is not ready.
// Only the decode itself runs without the lock.
SDL_Surface* DecodedFor(Lock& held, const std::string& file, const FileStamp* stamp, int w, int h, bool* pending) {
  for (;;) {
    if (SDL_Surface* kept = UsableDecoded(file, stamp, w, h)) return kept;
    if (!WorkerOn(file)) break;
    if (pending) return Later(file, w, h, pending);
    cache.finished.wait(held);  // the worker is decoding the very picture needed
  }
  const int side = std::max({cache.side, w, h});
  held.unlock();
  std::string error;
  const Plan plan = pending && !IsProgramArtwork(file) ? PlanDecode(file, side, error) : Plan::NOW;
  Fresh f;
  if (plan == Plan::NOW) f = DecodeToKeep(file, side);
  held.lock();
  if (plan == Plan::REFUSE) {
    LogFailure(file, error);
    return nullptr;
  }
  if (plan == Plan::LATER) {
    auto failed = cache.failed.find(file);
    if (failed == cache.failed.end() || !stamp || !SameStamp(failed->second.stamp, *stamp)) {
      return Later(file, w, h, pending);
    }
    LogFailure(file, failed->second.error);
    return nullptr;
  }
  if (!f.pic) {
    LogFailure(file, f.error);
    return nullptr;
  }
  ++cache.decodes;
  return KeepDecoded(file, stamp, f);
}

}  // namespace

SDL_Surface* CachedScaledImage(const std::string& file, int w, int h, bool* pending) {
  if (pending) *pending = false;
  FileStamp stamp;
  const FileStamp* current = StampOf(file, stamp) ? &stamp : nullptr;
  Lock held(cache.lock);
  if (SDL_Surface* kept = cache.scaled.Find(ScaledKey(file, w, h), current)) {
    ++cache.hits;
    return CopySurface(kept);
  }
  // Failures are never kept, so a missing or unreadable file is logged at every draw.
  SDL_Surface* decoded = DecodedFor(held, file, current, w, h, pending);
  if (!decoded) return nullptr;
  SDL_Surface* pic = ScaleAndKeep(file, current, decoded, w, h);
  SDL_FreeSurface(decoded);
  return pic;
}

void DecodeAheadInto(const std::string& file, const std::vector<CoverSize>& sizes) {
  FileStamp stamp;
  const bool exists = StampOf(file, stamp);
  Lock held(cache.lock);
  std::vector<CoverSize> missing;
  for (const CoverSize& s : sizes) {
    if (exists && !cache.scaled.Find(ScaledKey(file, s.w, s.h), &stamp)) missing.push_back(s);
  }
  int side = cache.side;
  for (const CoverSize& s : missing) side = std::max({side, s.w, s.h});
  SDL_Surface* decoded = missing.empty() ? nullptr : UsableDecoded(file, &stamp, side, side);
  if (!missing.empty() && !decoded) {
    cache.inflight = file;
    held.unlock();
    Fresh f = DecodeToKeep(file, side);
    held.lock();
    cache.inflight.clear();
    if (f.pic) {
      ++cache.aheadDecodes;
      cache.failed.erase(file);
      decoded = KeepDecoded(file, &stamp, f);
    } else {
      cache.failed[file] = Failure{stamp, f.error};
    }
  }
  for (const CoverSize& s : missing) {
    if (decoded) SDL_FreeSurface(ScaleAndKeep(file, &stamp, decoded, s.w, s.h));
  }
  if (decoded) SDL_FreeSurface(decoded);
  FinishedLocked(file);
}

void SetDecodeSide(int side) {
  Lock held(cache.lock);
  cache.side = side;
}

bool TakeArrivedCovers() {
  Lock held(cache.lock);
  const bool arrived = cache.arrived;
  cache.arrived = false;
  return arrived;
}

void ClearImageCache() {
  Lock held(cache.lock);
  cache.scaled.EvictTo(0);
  cache.decoded.EvictTo(0);
  cache.failed.clear();
  cache.awaited.clear();
  cache.arrived = false;
  cache.hits = cache.loads = cache.decodes = cache.aheadDecodes = cache.pending = 0;
}

void SetImageCacheBudget(size_t bytes) {
  Lock held(cache.lock);
  cache.scaled.SetBudget(bytes);
}
size_t ImageCacheBudget() {
  Lock held(cache.lock);
  return cache.scaled.Budget();
}

void SetDecodedCacheBudget(size_t bytes) {
  Lock held(cache.lock);
  cache.decoded.SetBudget(bytes);
}
size_t DecodedCacheBudget() {
  Lock held(cache.lock);
  return cache.decoded.Budget();
}

ImageCacheStats GetImageCacheStats() {
  Lock held(cache.lock);
  return {cache.scaled.Count(), cache.scaled.Bytes(), cache.decoded.Count(), cache.decoded.Bytes(),
          cache.hits,           cache.loads,          cache.decodes,         cache.aheadDecodes,
          cache.pending};
}
