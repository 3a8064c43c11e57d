// The picture cache: a changed file is seen at its next draw, a failed load is
// logged at every draw and never kept, each budget drops the least recently
// drawn, callers cannot spoil what is kept, a file is decoded once while it stays
// in the strip, and a cached picture, or one scaled from a kept decoded picture,
// is exactly the one decode-then-scale makes (transparent magenta, palettes).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/state.h"
#include "gui/buttons.h"
#include "gui/draw.h"
#include "gui/imagecache.h"
#include "library/decodeahead.h"
#include "testsupport.h"

namespace {
const RGB kGrey{40, 40, 40};
const RGB kRed{200, 30, 30};
const RGB kGreen{30, 200, 30};
const RGB kBlue{30, 30, 200};

void FillScreen(RGB c) { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, c.r, c.g, c.b)); }

// A 24-bit BMP of one colour, written in place (same inode when it exists):
// pictures of equal dimensions have equal file sizes.
void WriteBmp(const std::string& path, int w, int h, RGB c) {
  SDL_Surface* pic = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff, 0xff00, 0xff0000, 0);
  ASSERT_NE(pic, nullptr);
  SDL_FillRect(pic, nullptr, SDL_MapRGB(pic->format, c.r, c.g, c.b));
  ASSERT_EQ(SDL_SaveBMP(pic, path.c_str()), 0) << path;
  SDL_FreeSurface(pic);
}

void Convert(const std::string& args) {
  const std::string cmd = "convert " + args;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

struct stat StatOf(const std::string& path) {
  struct stat st = {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

bool SameTimes(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void SetModificationTime(const std::string& path, const timespec& mtime) {
  const timespec times[2] = {mtime, mtime};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Colour at the centre of a cached picture; the copy is freed.
RGB CentreOf(const std::string& file, int w, int h) {
  SDL_Surface* pic = CachedScaledImage(file, w, h);
  if (!pic) return RGB{-1, -1, -1};
  RGB c = PixelAt(pic, w / 2, h / 2);
  SDL_FreeSurface(pic);
  return c;
}

class ImageCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenTestWindow(); }
  void SetUp() override {
    ASSERT_NE(screen, nullptr);
    budget = ImageCacheBudget();
    decodedBudget = DecodedCacheBudget();
    ClearImageCache();
    FillScreen(kGrey);
  }
  void TearDown() override {
    SetImageCacheBudget(budget);
    SetDecodedCacheBudget(decodedBudget);
    ClearImageCache();
  }

  ScratchDir dir;
  size_t budget = 0, decodedBudget = 0;
};

TEST_F(ImageCacheTest, ChangedFileShowsAtItsNextDraw) {
  struct Case {
    const char* what;
    void (*change)(const std::string& file, const std::string& spare);
    bool sameSize;
  } cases[] = {
      // The case a size check alone misses: only the times tell.
      {"rewritten in place, same size",
       [](const std::string& file, const std::string&) {
         const struct stat before = StatOf(file);
         do {
           WriteBmp(file, 30, 30, kGreen);
         } while (SameTimes(before, StatOf(file)) && usleep(1000) == 0);
       },
       true},
      {"rewritten in place, other size",
       [](const std::string& file, const std::string&) { WriteBmp(file, 50, 20, kGreen); }, false},
      // As rsync --inplace --times leaves it: only the change time tells.
      {"rewritten in place, same size, modification time put back",
       [](const std::string& file, const std::string&) {
         const struct stat before = StatOf(file);
         do {
           WriteBmp(file, 30, 30, kGreen);
           SetModificationTime(file, before.st_mtim);
         } while (SameTimes(before, StatOf(file)) && usleep(1000) == 0);
       },
       true},
      // As cp -p and mv leave it: a new file under the old name with the old times.
      {"replaced by rename, same size, modification time kept",
       [](const std::string& file, const std::string& spare) {
         WriteBmp(spare, 30, 30, kGreen);
         SetModificationTime(spare, StatOf(file).st_mtim);
         ASSERT_EQ(std::rename(spare.c_str(), file.c_str()), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir / "cover.bmp", spare = dir / "new.bmp";
    WriteBmp(file, 30, 30, kRed);
    const off_t oldsize = StatOf(file).st_size;
    EXPECT_EQ(CentreOf(file, 60, 60), kRed);
    EXPECT_EQ(CentreOf(file, 60, 60), kRed);
    const ImageCacheStats kept = GetImageCacheStats();
    EXPECT_EQ(kept.entries, 1u);
    EXPECT_EQ(kept.loads, 1u);

    c.change(file, spare);
    EXPECT_EQ(StatOf(file).st_size == oldsize, c.sameSize);
    // A size not drawn before is scaled from the kept decoded picture only while
    // the file is unchanged: here the file is decoded again.
    EXPECT_EQ(CentreOf(file, 45, 45), kGreen);
    EXPECT_EQ(GetImageCacheStats().decodes, kept.decodes + 1);
    EXPECT_EQ(CentreOf(file, 60, 60), kGreen);
    EXPECT_EQ(GetImageCacheStats().loads, kept.loads + 2);
    EXPECT_EQ(GetImageCacheStats().decodes, kept.decodes + 1);
    // The new picture replaces the old one and is kept in its turn.
    EXPECT_EQ(CentreOf(file, 60, 60), kGreen);
    EXPECT_EQ(GetImageCacheStats().entries, 2u);
    EXPECT_EQ(GetImageCacheStats().decodedEntries, 1u);
    EXPECT_EQ(GetImageCacheStats().hits, kept.hits + 1);
    ClearImageCache();
  }
}

TEST_F(ImageCacheTest, EachSizeIsItsOwnPicture) {
  const std::string file = dir / "cover.bmp";
  Convert("-size 40x40 xc:'#c81e1e' -fill '#1ec81e' -draw 'rectangle 20,0,39,39' BMP3:" + file);
  struct Size {
    int w, h;
  } sizes[] = {{80, 80}, {160, 160}, {80, 40}, {80, 80}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    SDL_Surface* pic = CachedScaledImage(file, s.w, s.h);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->w, s.w);
    EXPECT_EQ(pic->h, s.h);
    EXPECT_EQ(PixelAt(pic, s.w / 4, s.h / 2), kRed);
    EXPECT_EQ(PixelAt(pic, s.w * 3 / 4, s.h / 2), kGreen);
    SDL_FreeSurface(pic);
  }
  const ImageCacheStats stats = GetImageCacheStats();
  EXPECT_EQ(stats.entries, 3u);
  EXPECT_EQ(stats.loads, 3u);
  EXPECT_EQ(stats.hits, 1u);
  // Every size after the first is scaled from the kept decoded picture.
  EXPECT_EQ(stats.decodes, 1u);
  EXPECT_EQ(stats.decodedEntries, 1u);
}

// Every draw of a file that cannot be loaded writes the load's line, including a
// file that was drawn from the cache before it went missing or was spoilt.
TEST_F(ImageCacheTest, FailedLoadsAreLoggedAtEveryDrawAndNeverKept) {
  const std::string missing = dir / "missing.png", gone = dir / "gone.bmp", spoilt = dir / "spoilt.bmp";
  WriteBmp(gone, 20, 20, kRed);
  WriteBmp(spoilt, 20, 20, kRed);
  EXPECT_EQ(CentreOf(gone, 40, 40), kRed);
  EXPECT_EQ(CentreOf(spoilt, 40, 40), kRed);
  ASSERT_EQ(GetImageCacheStats().entries, 2u);
  ASSERT_EQ(std::remove(gone.c_str()), 0);
  WriteTextFile(spoilt, "not a picture");

  for (const std::string& file : {missing, gone, spoilt, std::string()}) {
    SCOPED_TRACE("'" + file + "'");
    for (int round = 0; round < 3; ++round) {
      StartLogCapture();
      SDL_Surface* pic = CachedScaledImage(file, 40, 40);
      std::vector<std::string> lines = LogLines(StopLogCapture());
      EXPECT_EQ(pic, nullptr);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].rfind("Could not load image (" + file + "). Error: ", 0), 0u) << lines[0];
    }
  }
  EXPECT_EQ(GetImageCacheStats().entries, 0u);
  EXPECT_EQ(GetImageCacheStats().bytes, 0u);
  EXPECT_EQ(GetImageCacheStats().decodedEntries, 0u);
  EXPECT_EQ(GetImageCacheStats().decodedBytes, 0u);

  // Drawn through the buttons, the line is still written at every draw.
  std::vector<buttonstruct> list = {buttonstruct(BuildRect(0, 0, 40, 40), missing, "none", ACTIONNONE, false)};
  for (int round = 0; round < 2; ++round) {
    StartLogCapture();
    DrawButtons(screen, list, true);
    std::vector<std::string> lines = LogLines(StopLogCapture());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Could not load image (" + missing + "). Error: ", 0), 0u) << lines[0];
  }
}

TEST_F(ImageCacheTest, BudgetDropsTheLeastRecentlyDrawn) {
  std::vector<std::string> files;
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "big.bmp"}) {
    files.push_back(dir / name);
    WriteBmp(files.back(), 10, 10, kBlue);
  }
  const std::string &a = files[0], &b = files[1], &c = files[2], &big = files[3];
  EXPECT_EQ(CentreOf(a, 40, 40), kBlue);
  const size_t one = GetImageCacheStats().bytes;
  ASSERT_GE(one, 40u * 40u * 3u);
  SetImageCacheBudget(one * 5 / 2);  // room for two

  EXPECT_EQ(CentreOf(b, 40, 40), kBlue);
  EXPECT_EQ(CentreOf(a, 40, 40), kBlue);  // a is now the most recent
  EXPECT_EQ(CentreOf(c, 40, 40), kBlue);  // b goes
  ImageCacheStats stats = GetImageCacheStats();
  EXPECT_EQ(stats.entries, 2u);
  EXPECT_LE(stats.bytes, ImageCacheBudget());
  EXPECT_EQ(stats.loads, 3u);

  struct Draw {
    const std::string& file;
    bool hit;
  } draws[] = {{a, true}, {c, true}, {b, false}};
  for (const Draw& d : draws) {
    SCOPED_TRACE(d.file);
    const ImageCacheStats before = GetImageCacheStats();
    EXPECT_EQ(CentreOf(d.file, 40, 40), kBlue);
    EXPECT_EQ(GetImageCacheStats().hits, before.hits + (d.hit ? 1 : 0));
    EXPECT_LE(GetImageCacheStats().bytes, ImageCacheBudget());
  }

  // A picture larger than the whole budget is drawn but not kept, and pushes nothing out.
  const ImageCacheStats before = GetImageCacheStats();
  for (int round = 0; round < 2; ++round) EXPECT_EQ(CentreOf(big, 100, 100), kBlue);
  EXPECT_EQ(GetImageCacheStats().loads, before.loads + 2);
  EXPECT_EQ(GetImageCacheStats().entries, before.entries);

  // A smaller budget takes effect at once; none keeps nothing.
  SetImageCacheBudget(one);
  EXPECT_EQ(GetImageCacheStats().entries, 1u);
  EXPECT_LE(GetImageCacheStats().bytes, one);
  SetImageCacheBudget(0);
  EXPECT_EQ(GetImageCacheStats().entries, 0u);
  EXPECT_EQ(CentreOf(a, 40, 40), kBlue);
  EXPECT_EQ(GetImageCacheStats().entries, 0u);
}

TEST_F(ImageCacheTest, CallerDrawingOnItsCopyLeavesTheNextDrawAlone) {
  const std::string file = dir / "cover.bmp";
  WriteBmp(file, 10, 10, kRed);
  // The freshly loaded picture, then one taken from the cache, each spoilt by its caller.
  for (int round = 0; round < 2; ++round) {
    SDL_Surface* pic = CachedScaledImage(file, 50, 50);
    ASSERT_NE(pic, nullptr);
    SDL_FillRect(pic, nullptr, SDL_MapRGB(pic->format, 0, 0, 255));
    SDL_SetAlpha(pic, SDL_SRCALPHA, 64);  // as DrawImage does for a faded picture
    SDL_FreeSurface(pic);
  }
  SDL_Surface* next = CachedScaledImage(file, 50, 50);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(GetImageCacheStats().hits, 2u);
  DrawImage(next, 0, 0, 50, 50, screen, 0, 0, 255);
  EXPECT_TRUE(CloseTo(PixelAt(screen, 25, 25), kRed)) << PixelAt(screen, 25, 25);
  SDL_FreeSurface(next);
}

// The placeholder carries each album's names: a draw for one album must not
// show through in the next album's draw.
TEST_F(ImageCacheTest, PlaceholderCaptionsBelongToOneDrawOnly) {
  auto draw = [](const std::string& albumdir) {
    FillScreen(kGrey);
    DrawButtons(screen, {buttonstruct(BuildRect(0, 0, 160, 160), "gfx/nocover.png", albumdir, ACTIONCOVER4, false)},
                true);
    std::vector<RGB> pixels;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 160; ++x) pixels.push_back(PixelAt(screen, x, y));
    return pixels;
  };
  const std::vector<RGB> alone = draw("/m/Other Band/Beta");
  ClearImageCache();
  draw("/m/Band/Alpha Album");  // loaded
  draw("/m/Band/Alpha Album");  // from the cache
  const std::vector<RGB> after = draw("/m/Other Band/Beta");
  EXPECT_EQ(GetImageCacheStats().hits, 2u);
  int differing = 0;
  for (size_t i = 0; i < alone.size(); ++i) differing += alone[i] != after[i];
  EXPECT_EQ(differing, 0);
}

// A picture taken from the cache draws pixel for pixel like one loaded and
// scaled on the spot: magenta transparent after scaling, no pink fringe, the
// palette of an 8-bit picture intact.
TEST_F(ImageCacheTest, CachedPictureDrawsLikeAFreshOne) {
  struct Case {
    const char* what;
    std::string file, format;
    int w, h;
    bool keyed;  // a magenta square in the middle, else a red one
  } cases[] = {
      {"24-bit PNG, enlarged", dir / "rgb.png", "PNG24:", 90, 70, true},
      {"24-bit PNG, reduced", dir / "rgb.png", "PNG24:", 25, 25, true},
      {"palette PNG", dir / "palette.png", "PNG8:", 90, 70, true},
      {"palette PNG without magenta", dir / "nokey.png", "PNG8:", 90, 70, false},
      {"BMP", dir / "plain.bmp", "BMP3:", 60, 60, true},
      {"JPEG", dir / "photo.jpg", "JPG:", 60, 60, true},
  };
  const RGB kMagenta{255, 0, 255};
  ArtworkFolder art(dir.path);
  for (bool artwork : {true, false})
  for (Case c : cases) {
    SCOPED_TRACE(std::string(c.what) + (artwork ? " as the program's artwork" : " as a cover"));
    if (artwork) c.file = "gfx/" + c.file.substr(dir.path.size() + 1);
    Convert(std::string("-size 40x40 xc:'#1e1ec8' -fill '") + (c.keyed ? "#ff00ff" : "#c81e1e") +
            "' -draw 'rectangle 10,10,29,29' -quality 95 " + c.format + c.file);
    SDL_Surface* fresh = LoadImage(c.file);
    ASSERT_NE(fresh, nullptr);
    resizeImage(fresh, c.w, c.h);
    ASSERT_NE(fresh, nullptr);
    FillScreen(kGrey);
    DrawImage(fresh, 0, 0, c.w, c.h, screen, 0, 0, 255);
    SDL_FreeSurface(fresh);
    std::vector<RGB> expected;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) expected.push_back(PixelAt(screen, x, y));

    ClearImageCache();
    SDL_FreeSurface(CachedScaledImage(c.file, c.w, c.h));
    SDL_Surface* cached = CachedScaledImage(c.file, c.w, c.h);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(GetImageCacheStats().hits, 1u);
    FillScreen(kGrey);
    DrawImage(cached, 0, 0, c.w, c.h, screen, 0, 0, 255);
    SDL_FreeSurface(cached);

    int differing = 0, magenta = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        RGB got = PixelAt(screen, x, y);
        // An opaque cover is kept opaque and copied, where the fresh one is
        // blended: SDL's blend of an opaque pixel can be one step off.
        differing += artwork ? got != expected[y * c.w + x] : !CloseTo(got, expected[y * c.w + x]);
        magenta += CloseTo(got, kMagenta);
      }
    }
    EXPECT_EQ(differing, 0);
    if (c.format == "JPG:") continue;  // lossy: its magenta is only near magenta
    EXPECT_EQ(magenta == 0, artwork || !c.keyed);
    // The square shows the background where keyed; around it only the picture's blue.
    const RGB square = c.keyed ? (artwork ? kGrey : kMagenta) : kRed;
    EXPECT_TRUE(CloseTo(PixelAt(screen, c.w / 2, c.h / 2), square)) << PixelAt(screen, c.w / 2, c.h / 2);
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        RGB got = PixelAt(screen, x, y);
        ASSERT_TRUE(CloseTo(got, square) || CloseTo(got, kBlue)) << x << "," << y << " " << got;
      }
    }
  }
}

// The first difference between two pictures (size, pixel format, palette, colour
// key, surface alpha, any pixel), or "" when they are the same.
std::string Difference(SDL_Surface* a, SDL_Surface* b) {
  std::ostringstream out;
  const SDL_PixelFormat *fa = a->format, *fb = b->format;
  if (a->w != b->w || a->h != b->h) out << "size " << a->w << "x" << a->h << " vs " << b->w << "x" << b->h;
  else if (fa->BitsPerPixel != fb->BitsPerPixel || fa->Rmask != fb->Rmask || fa->Gmask != fb->Gmask ||
           fa->Bmask != fb->Bmask || fa->Amask != fb->Amask)
    out << "format " << int(fa->BitsPerPixel) << " vs " << int(fb->BitsPerPixel) << " bits, or other masks";
  else if ((a->flags & SDL_SRCCOLORKEY) != (b->flags & SDL_SRCCOLORKEY) ||
           ((a->flags & SDL_SRCCOLORKEY) && fa->colorkey != fb->colorkey))
    out << "colour key " << ((a->flags & SDL_SRCCOLORKEY) ? "on " : "off ") << fa->colorkey << " vs "
        << ((b->flags & SDL_SRCCOLORKEY) ? "on " : "off ") << fb->colorkey;
  else if ((a->flags & SDL_SRCALPHA) != (b->flags & SDL_SRCALPHA) || fa->alpha != fb->alpha)
    out << "surface alpha";
  else if ((fa->palette != nullptr) != (fb->palette != nullptr) ||
           (fa->palette && (fa->palette->ncolors != fb->palette->ncolors ||
                            std::memcmp(fa->palette->colors, fb->palette->colors,
                                        fa->palette->ncolors * sizeof(SDL_Color)) != 0)))
    out << "palette";
  if (!out.str().empty()) return out.str();
  SDL_LockSurface(a);
  SDL_LockSurface(b);
  const size_t row = static_cast<size_t>(a->w) * fa->BytesPerPixel;
  for (int y = 0; y < a->h && out.str().empty(); ++y) {
    const Uint8* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const Uint8* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    for (size_t i = 0; i < row; ++i) {
      if (pa[i] != pb[i]) {
        out << "pixel bytes differ in row " << y << " at byte " << i;
        break;
      }
    }
  }
  SDL_UnlockSurface(b);
  SDL_UnlockSurface(a);
  return out.str();
}

// What the picture draws as over the grey screen.
std::vector<RGB> DrawnPixels(SDL_Surface* pic) {
  FillScreen(kGrey);
  DrawImage(pic, 0, 0, pic->w, pic->h, screen, 0, 0, 255);
  std::vector<RGB> pixels;
  for (int y = 0; y < pic->h; ++y)
    for (int x = 0; x < pic->w; ++x) pixels.push_back(PixelAt(screen, x, y));
  return pixels;
}

// Every size after the first is scaled from the kept decoded picture, which for a
// 16- or 24-bit picture is kept in the form the scaler works on; each must be the
// very picture LoadImage and resizeImage make. The decoded budget holds one
// picture, so each case also writes into the memory of the one before it.
TEST_F(ImageCacheTest, SizeFromKeptDecodedPictureEqualsDecodeThenScale) {
  struct Case {
    const char* what;
    std::string file, format;
    bool magenta;      // a magenta square over the plasma
    bool transparent;  // the square shows what is under the picture
  } cases[] = {
      {"24-bit PNG", dir / "rgb.png", "PNG24:", false, false},
      {"24-bit PNG with magenta", dir / "rgbkey.png", "PNG24:", true, true},
      {"JPEG (lossy: near magenta only)", dir / "photo.jpg", "JPG:", true, false},
      {"24-bit BMP (bytes blue, green, red)", dir / "bgr.bmp", "BMP3:", true, true},
      {"16-bit BMP", dir / "rgb565.bmp", "-define bmp:subtype=RGB565 BMP3:", true, true},
      // Per-pixel alpha: the blit ignores the key, magenta stays opaque.
      {"32-bit PNG", dir / "rgba.png", "PNG32:", true, false},
      {"palette PNG", dir / "palette.png", "-colors 255 PNG8:", true, true},
      {"palette PNG without magenta", dir / "nokey.png", "-colors 255 PNG8:", false, false},
      {"24-bit PNG after the palette ones", dir / "rgb2.png", "PNG24:", true, true},
  };
  struct Size {
    int w, h;
  } sizes[] = {{80, 80}, {100, 100}, {120, 120}, {160, 160}, {90, 70}, {25, 25}, {53, 47}};
  SetDecodedCacheBudget(53 * 47 * 4);
  ArtworkFolder art(dir.path);
  for (bool artwork : {true, false}) {
  int seed = 0;
  for (Case c : cases) {
    SCOPED_TRACE(std::string(c.what) + (artwork ? " as the program's artwork" : " as a cover"));
    if (artwork) c.file = "gfx/" + c.file.substr(dir.path.size() + 1);
    // A cover's magenta is a colour like any other.
    c.transparent = c.transparent && artwork;
    // Odd dimensions and plasma: nearest-neighbour sampling shows wherever it differs.
    Convert("-seed " + std::to_string(++seed) + " -size 53x47 plasma:fractal" +
            (c.magenta ? " -fill '#ff00ff' -draw 'rectangle 12,9,30,27'" : "") + " -quality 95 " + c.format +
            c.file);
    SDL_Surface* probe = LoadImage(c.file);
    ASSERT_NE(probe, nullptr);
    SCOPED_TRACE(std::to_string(probe->format->BitsPerPixel) + " bits decoded");
    SDL_FreeSurface(probe);
    const unsigned long decodes = GetImageCacheStats().decodes;
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
      SDL_Surface* fresh = LoadImage(c.file);
      ASSERT_NE(fresh, nullptr);
      resizeImage(fresh, size.w, size.h);
      ASSERT_NE(fresh, nullptr);
      SDL_Surface* cached = CachedScaledImage(c.file, size.w, size.h);
      ASSERT_NE(cached, nullptr);
      // A cover without see-through pixels comes back opaque in the window's byte
      // order: another form, the same pixels drawn.
      if (artwork) {
        EXPECT_EQ(Difference(fresh, cached), "");
      }
      const std::vector<RGB> expected = DrawnPixels(fresh), got = DrawnPixels(cached);
      int differing = 0, magenta = 0;
      for (size_t i = 0; i < expected.size(); ++i) {
        differing += artwork ? expected[i] != got[i] : !CloseTo(expected[i], got[i]);
        magenta += CloseTo(got[i], RGB{255, 0, 255});
      }
      EXPECT_EQ(differing, 0);
      if (c.transparent) {
        EXPECT_EQ(magenta, 0);
        EXPECT_EQ(got[(size.h / 2) * size.w + size.w * 2 / 5], kGrey);
      }
      SDL_FreeSurface(fresh);
      SDL_FreeSurface(cached);
    }
    EXPECT_EQ(GetImageCacheStats().decodes, decodes + 1);
    EXPECT_LE(GetImageCacheStats().decodedBytes, DecodedCacheBudget());
  }
  ClearImageCache();
  }
}

// A cover whose pixels are partly see-through keeps them so: kept scaled, from
// the kept decoded picture and drawn, it shows the screen where it is clear.
TEST_F(ImageCacheTest, SeeThroughCoverStaysSeeThrough) {
  const std::string file = dir / "clear.png";
  Convert("-size 40x40 xc:'#c81e1e' -alpha set -channel A -fx '(i>=10&&i<30&&j>=10&&j<30)?0:1' +channel PNG32:" +
          file);
  for (int size : {40, 80, 80}) {
    SCOPED_TRACE(size);
    SDL_Surface* pic = CachedScaledImage(file, size, size);
    ASSERT_NE(pic, nullptr);
    FillScreen(kGrey);
    DrawImage(pic, 0, 0, size, size, screen, 0, 0, 255);
    SDL_FreeSurface(pic);
    EXPECT_EQ(PixelAt(screen, size / 2, size / 2), kGrey);
    EXPECT_TRUE(CloseTo(PixelAt(screen, size / 8, size / 8), kRed)) << PixelAt(screen, size / 8, size / 8);
  }
  EXPECT_EQ(GetImageCacheStats().hits, 1u);
}

// Scaled pictures bigger than a cover's slot would not hide the decoded ones: the
// scaled budget is 0 here, so every draw scales from a decoded picture.
TEST_F(ImageCacheTest, DecodedBudgetDropsTheLeastRecentlyDrawn) {
  std::vector<std::string> files;
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    files.push_back(dir / name);
    Convert("-size 20x20 xc:'#1e1ec8' PNG24:" + files.back());
  }
  const std::string big = dir / "big.png";
  Convert("-size 40x40 xc:'#1e1ec8' PNG24:" + big);
  const std::string &a = files[0], &b = files[1], &c = files[2];
  SetImageCacheBudget(0);
  SetDecodedCacheBudget(2 * 20 * 20 * 4);  // room for two

  struct Draw {
    const std::string& file;
    bool decoded;
  } draws[] = {{a, true}, {b, true}, {a, false}, {c, true},  // b goes
               {a, false}, {c, false}, {b, true},            // a goes
               {c, false}, {a, true}};
  for (const Draw& d : draws) {
    SCOPED_TRACE(d.file);
    const ImageCacheStats before = GetImageCacheStats();
    EXPECT_TRUE(CloseTo(CentreOf(d.file, 30, 30), kBlue));
    const ImageCacheStats after = GetImageCacheStats();
    EXPECT_EQ(after.decodes, before.decodes + (d.decoded ? 1 : 0));
    EXPECT_EQ(after.loads, before.loads + 1);
    EXPECT_LE(after.decodedBytes, DecodedCacheBudget());
    EXPECT_EQ(after.decodedEntries, 2u - (&d == draws));
    EXPECT_EQ(after.entries, 0u);
  }

  // A picture larger than the whole budget is decoded at every draw, pushing nothing out.
  const ImageCacheStats before = GetImageCacheStats();
  for (int round = 0; round < 2; ++round) EXPECT_TRUE(CloseTo(CentreOf(big, 30, 30), kBlue));
  EXPECT_EQ(GetImageCacheStats().decodes, before.decodes + 2);
  EXPECT_EQ(GetImageCacheStats().decodedEntries, 2u);
  EXPECT_EQ(CentreOf(c, 30, 30), CentreOf(c, 30, 30));
  EXPECT_EQ(GetImageCacheStats().decodes, before.decodes + 2);

  // A smaller budget takes effect at once; none keeps nothing.
  SetDecodedCacheBudget(20 * 20 * 4);
  EXPECT_EQ(GetImageCacheStats().decodedEntries, 1u);
  SetDecodedCacheBudget(0);
  EXPECT_EQ(GetImageCacheStats().decodedEntries, 0u);
  EXPECT_EQ(GetImageCacheStats().decodedBytes, 0u);
  for (int round = 0; round < 2; ++round) EXPECT_TRUE(CloseTo(CentreOf(a, 30, 30), kBlue));
  EXPECT_EQ(GetImageCacheStats().decodes, before.decodes + 4);
}

// Walking the strip over 1000 x 1000 covers with a decoded budget of eight, each step
// decodes at most the cover entering the strip, also walking back left, where
// the entering cover is drawn first and the least recently drawn cover is the
// one in the slot next to it. Scaled pictures are not kept, so every draw needs
// a decoded picture; the walk is long enough that covers leave the cache.
TEST_F(ImageCacheTest, StripStepDecodesOnlyTheEnteringCover) {
  const int slots[7] = {80, 100, 120, 160, 120, 100, 80};
  const int albums = 18;
  const std::string first = dir / "cover0.png";
  // RGBA: the largest decoded form of a cover this size.
  Convert("-size 1000x1000 xc:'#1e1ec8' -alpha set PNG32:" + first);
  std::vector<std::string> covers = {first};
  for (int n = 1; n < albums; ++n) {
    covers.push_back(dir / ("cover" + std::to_string(n) + ".png"));
    std::ifstream in(first, std::ios::binary);
    std::ofstream out(covers.back(), std::ios::binary);
    out << in.rdbuf();
  }
  SetImageCacheBudget(0);
  auto drawPosition = [&](int p) {
    for (int slot = 0; slot < 7; ++slot) {
      SDL_Surface* pic = CachedScaledImage(covers[p + slot], slots[slot], slots[slot]);
      ASSERT_NE(pic, nullptr);
      SDL_FreeSurface(pic);
    }
  };
  drawPosition(0);
  EXPECT_EQ(GetImageCacheStats().decodes, 7u);
  // Room for the strip and the cover entering it, no more: covers leave the cache.
  const size_t cover = GetImageCacheStats().decodedBytes / 7;
  SetDecodedCacheBudget(cover * 8 + cover / 2);
  std::vector<int> walk;
  for (int p = 1; p <= albums - 7; ++p) walk.push_back(p);
  for (int p = albums - 8; p >= 0; --p) walk.push_back(p);
  for (int p : walk) {
    SCOPED_TRACE("position " + std::to_string(p));
    const unsigned long before = GetImageCacheStats().decodes;
    drawPosition(p);
    EXPECT_LE(GetImageCacheStats().decodes, before + 1);
  }
  EXPECT_GT(GetImageCacheStats().decodes, static_cast<unsigned long>(albums));
  EXPECT_LE(GetImageCacheStats().decodedBytes, DecodedCacheBudget());
}

// The cache as the decode-ahead worker's decoder: a strip step over covers decoded
// ahead finds every one ready (no decode on the drawing thread).
TEST(DecodeAhead, StepOverCoversDecodedAheadDecodesNothing) {
  OpenTestWindow();
  ClearImageCache();
  ScratchDir dir;
  std::vector<std::string> albums;
  const char* colours[] = {"#c81e1e", "#1ec81e", "#1e1ec8", "#c8c81e", "#1ec8c8", "#c81ec8", "#808080",
                           "#401010", "#104010", "#101040"};
  for (int a = 0; a < 10; ++a) {
    const std::string album = dir / ("album" + std::to_string(a));
    MakeDirs(album);
    const std::string cmd = std::string("convert -size 300x300 xc:'") + colours[a] + "' PNG24:" + album + "/cover.png";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    albums.push_back(album);
  }
  const std::vector<std::string> list = PaddedAlbumList(albums);
  const int sizes[] = {80, 100, 120, 160, 120, 100, 80};
  std::vector<buttonstruct> strip;
  for (int s : sizes) strip.push_back(buttonstruct(BuildRect(0, 0, s, s), "none", "none", ACTIONCOVER1, false));

  // At 4 the strip shows albums 0..6; ahead to the right are 7, 8 and 9.
  PrefetchStrip(list, 4, 1, CoverSizes(strip));
  WaitUntil([] { return GetImageCacheStats().aheadDecodes >= 3; }, std::chrono::seconds(60));
  StopDecodeAhead();  // also waits for the scaling of the last one
  ASSERT_EQ(GetImageCacheStats().aheadDecodes, 3u);
  for (int a = 7; a < 10; ++a) {
    for (int s : {80, 100, 120, 160}) {
      SDL_Surface* pic = CachedScaledImage(list[3 + a] + "/cover.png", s, s);
      ASSERT_NE(pic, nullptr);
      SDL_FreeSurface(pic);
    }
  }
  const ImageCacheStats stats = GetImageCacheStats();
  EXPECT_EQ(stats.decodes, 0u);
  EXPECT_EQ(stats.hits, 12u);
  ClearImageCache();
}

}  // namespace
