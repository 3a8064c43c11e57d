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
// The decode-ahead worker (library/decodeahead.h) fills both shelves from its own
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

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "gui/draw.h"
#include "gui/embeddedpicture.h"
#include "gui/picture.h"
#include "gui/pixels.h"
#include "gui/shelf.h"
#include "gui/thumbnails.h"
#include "host/filestamp.h"
#include "host/log.h"
#include "host/wake.h"
#include "library/decodeahead.h"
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
const size_t BudgetsMax = 32u << 20;
const size_t BudgetsMin = 6u << 20;

size_t MachineMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(page) : 0;
}

size_t AllBudgets() {
  const size_t memory = MachineMemory();
  if (memory == 0) return BudgetsMin;
  return std::max(BudgetsMin, std::min(BudgetsMax, memory / 24));
}

const size_t ScaledBudget = AllBudgets() / 3 * 2;
const size_t DecodedBudget = AllBudgets() / 3;

// A JPEG is decoded to cover at least this size (and the size drawn): the
// now-playing cover's, the largest one drawn.
const int DecodeSide = 180;
static_assert(DecodeSide == ThumbnailSide, "a cover's thumbnail stands for its decoded picture");

// Work that makes a main-thread draw wait too long is left to the worker when
// the caller can draw a placeholder meanwhile: JPEG files of more bytes (its
// entropy decoding costs by the byte, whatever the scale) or pixels, and other
// pictures of more pixels than these. Once the strip moves (the worker runs),
// every cover a draw misses is left to it.
const size_t SlowJpegBytes = 2u << 20;
const long long SlowJpegPixels = 16ll << 20;
const long long SlowPixels = 2ll << 20;

using ScaledKey = std::tuple<std::string, int, int>;
using Lock = std::unique_lock<std::mutex>;

struct Failure {
  FileStamp stamp;
  std::string error;
};

// SDL_image loads its format libraries at first use; the decode-ahead worker
// has that done on the thread that starts it, before two threads can decode at once.
void PrepareDecoders() { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_TIF); }

struct ImageCache {
  std::mutex lock;
  std::condition_variable finished;  // the worker is done with a file
  std::string inflight;              // the file the worker is decoding
  std::set<std::string> awaited;     // files drawn as pending, wanted again when ready
  std::map<std::string, Failure> failed;  // what the worker could not decode, until the file changes
  bool arrived = false;
  Shelf<std::string> decoded{DecodedBudget};
  Shelf<ScaledKey> scaled{ScaledBudget};
  unsigned long hits = 0, loads = 0, decodes = 0, aheadDecodes = 0, pending = 0;
  // The cache is the decode-ahead worker's decoder, from the start; the worker
  // uses the shelves, so it stops before they go.
  ImageCache() { SetCoverDecoder(CoverDecoder{PrepareDecoders, DecodeAheadInto}); }
  ~ImageCache() { StopDecodeAhead(); }
};

ImageCache cache;

struct Fresh {
  SDL_Surface* pic = nullptr;
  bool whole = true;  // not reduced: fit for any size
  std::string error;  // why there is none (empty when LoadImage logged it)
};

// A file decoded into the form it is kept in, on the calling thread, with no
// lock held. The program's own artwork goes through LoadImage (keyed; it logs
// its failures itself); covers, and the pictures inside track files, are
// decoded to cover `side` x `side`.
// A cover's thumbnail (gui/thumbnails.h), when one is kept for the file as it
// is now and covers `side`, in the form a decoded picture is kept in. No lock held.
Fresh FromThumbnail(const std::string& file, int side, const FileStamp* stamp) {
  Fresh f;
  if (!stamp || side > ThumbnailSide || IsProgramArtwork(file)) return f;
  f.pic = ReadThumbnail(file, *stamp);
  if (!f.pic) return f;
  f.whole = false;
  f.pic = ScalerInput(f.pic);
  return f;
}

Fresh DecodeCover(const std::string& file, int side, const FileStamp* stamp) {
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
  if (f.pic && stamp && !IsProgramArtwork(file) && WantsThumbnail(info.w, info.h)) KeepThumbnail(file, *stamp, f.pic);
  if (!f.pic && f.error.empty() && !IsProgramArtwork(file)) f.error = "out of memory";
  return f;
}

// The cover's thumbnail, else the cover decoded (and a thumbnail of it written when worth one).
Fresh DecodeToKeep(const std::string& file, int side, const FileStamp* stamp) {
  Fresh f = FromThumbnail(file, side, stamp);
  return f.pic ? f : DecodeCover(file, side, stamp);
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

// `decoded` scaled to w x h and kept; the caller's copy. Lock held.
SDL_Surface* ScaleAndKeep(const std::string& file, const FileStamp* stamp, SDL_Surface* decoded, int w, int h) {
  SDL_Surface* pic = ScaledFrom(decoded, w, h);
  if (!pic) return nullptr;
  if (!IsProgramArtwork(file)) pic = OpaqueWhenItIs(pic);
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
  const bool slow = info.jpeg ? bytes > SlowJpegBytes || pixels > SlowJpegPixels : pixels > SlowPixels;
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
  const int side = std::max({DecodeSide, w, h});
  held.unlock();
  std::string error;
  // A thumbnail is a small file, read here in place of the cover's header.
  Fresh f = FromThumbnail(file, side, stamp);
  Plan plan = Plan::NOW;
  if (!f.pic) plan = pending && !IsProgramArtwork(file) ? PlanDecode(file, side, error) : Plan::NOW;
  if (!f.pic && plan == Plan::NOW) f = DecodeCover(file, side, stamp);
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
  int side = DecodeSide;
  for (const CoverSize& s : missing) side = std::max({side, s.w, s.h});
  SDL_Surface* decoded = missing.empty() ? nullptr : UsableDecoded(file, &stamp, side, side);
  if (!missing.empty() && !decoded) {
    cache.inflight = file;
    held.unlock();
    Fresh f = DecodeToKeep(file, side, &stamp);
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

std::vector<CoverSize> CoverSizes(const std::vector<buttonstruct>& covers) {
  std::vector<CoverSize> sizes;
  for (const buttonstruct& button : covers) {
    const CoverSize size{button.rect.w, button.rect.h};
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
  }
  return sizes;
}

ImageCacheStats GetImageCacheStats() {
  Lock held(cache.lock);
  return {cache.scaled.Count(), cache.scaled.Bytes(), cache.decoded.Count(), cache.decoded.Bytes(),
          cache.hits,           cache.loads,          cache.decodes,         cache.aheadDecodes,
          cache.pending};
}
