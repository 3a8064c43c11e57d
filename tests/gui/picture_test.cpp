// Cover decoding: sizes read from headers without decoding, JPEG at a reduced
// DCT scale that looks like decode-then-scale, CMYK in its real colours, and
// pictures too large to decode refused (placeholder and a log line) or decoded
// off the drawing thread while the placeholder stands in.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/state.h"
#include "gui/buttons.h"
#include "gui/draw.h"
#include "gui/imagecache.h"
#include "gui/picture.h"
#include "library/decodeahead.h"
#include "testsupport.h"

namespace {

const RGB kGrey{40, 40, 40};

void FillScreen(RGB c) { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, c.r, c.g, c.b)); }

void Convert(const std::string& args) {
  const std::string cmd = "convert " + args;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

std::vector<unsigned char> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& file, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Peak signal-to-noise ratio of b against a over red, green and blue, in dB.
double Psnr(SDL_Surface* a, SDL_Surface* b) {
  double sum = 0;
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      const RGB p = PixelAt(a, x, y), q = PixelAt(b, x, y);
      sum += (p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b);
    }
  }
  const double mse = sum / (3.0 * a->w * a->h);
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Only the start of a picture: the header, with nothing to decode after it.
void WritePngHeader(const std::string& file, unsigned w, unsigned h) {
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (unsigned v : {w, h}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(v >> shift));
  }
  for (int b : {8, 2, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(static_cast<unsigned char>(b));
  WriteBytes(file, bytes);
}

void WriteJpegHeader(const std::string& file, unsigned char frame, unsigned w, unsigned h) {
  WriteBytes(file, {0xFF, 0xD8, 0xFF, frame, 0, 17, 8, static_cast<unsigned char>(h >> 8),
                    static_cast<unsigned char>(h), static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w),
                    3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1, 0xFF, 0xD9});
}

class PictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenTestWindow(); }
  void SetUp() override { ClearImageCache(); }
  void TearDown() override {
    StopDecodeAhead();
    ClearImageCache();
  }
  ScratchDir dir;
};

TEST_F(PictureTest, HeaderGivesSizeAndKindWithoutDecoding) {
  struct Case {
    const char* what;
    std::string format;
    bool jpeg, progressive, cmyk;
  } cases[] = {
      {"PNG", "PNG24:", false, false, false},
      {"palette PNG", "PNG8:", false, false, false},
      {"baseline JPEG", "JPG:", true, false, false},
      {"progressive JPEG", "-interlace JPEG JPG:", true, true, false},
      {"CMYK JPEG", "-colorspace CMYK JPG:", true, false, true},
      {"GIF", "GIF:", false, false, false},
      {"BMP", "BMP3:", false, false, false},
      {"OS/2 BMP", "BMP2:", false, false, false},
  };
  const std::string file = dir / "picture";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Convert("-size 37x23 xc:'#c81e1e' " + c.format + file);
    const std::vector<unsigned char> bytes = ReadBytes(file);
    PictureInfo info;
    ASSERT_TRUE(ReadPictureInfo(bytes.data(), bytes.size(), info));
    EXPECT_EQ(info.w, 37);
    EXPECT_EQ(info.h, 23);
    EXPECT_EQ(info.jpeg, c.jpeg);
    EXPECT_EQ(info.progressive, c.progressive);
    EXPECT_EQ(info.cmyk, c.cmyk);
    // Cut before the size: no answer rather than a wrong one.
    EXPECT_FALSE(ReadPictureInfo(bytes.data(), c.jpeg ? 4 : 9, info));
  }
  const std::string text = "not a picture";
  PictureInfo info;
  EXPECT_FALSE(ReadPictureInfo(reinterpret_cast<const unsigned char*>(text.data()), text.size(), info));

  // A frame header behind 128 KiB of metadata: the file is read further than its start.
  Convert("-size 37x23 xc:'#c81e1e' JPG:" + file);
  std::vector<unsigned char> bytes = ReadBytes(file);
  std::vector<unsigned char> app = {0xFF, 0xEF, 0xFF, 0xFF};
  app.resize(2 + 0xFFFF, 0);
  for (int i = 0; i < 2; ++i) bytes.insert(bytes.begin() + 2, app.begin(), app.end());
  WriteBytes(file, bytes);
  size_t size = 0;
  ASSERT_TRUE(ReadPictureFileInfo(file, info, size));
  EXPECT_EQ(info.w, 37);
  EXPECT_EQ(size, bytes.size());
  std::string error;
  SDL_Surface* pic = DecodePictureFile(file, 0, error);
  ASSERT_NE(pic, nullptr) << error;
  EXPECT_TRUE(CloseTo(PixelAt(pic, 18, 11), RGB{200, 30, 30}, 6)) << PixelAt(pic, 18, 11);
  SDL_FreeSurface(pic);
}

// A JPEG cover is decoded at the smallest DCT scale whose result still covers
// the largest size drawn, then scaled as ever: every slot size looks like the
// whole picture decoded, then scaled.
TEST_F(PictureTest, JpegAtReducedScaleLooksLikeDecodeThenScale) {
  struct Case {
    const char* geometry;
    int side, decodedW, decodedH;
  } cases[] = {
      {"1000x1000", 180, 250, 250},
      {"1000x1000", 100, 125, 125},
      {"1200x700", 180, 450, 263},
      {"150x150", 180, 150, 150},
  };
  int seed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.geometry) + " for " + std::to_string(c.side));
    const std::string file = dir / ("photo" + std::to_string(++seed) + ".jpg");
    Convert("-seed " + std::to_string(seed) + " -size " + c.geometry + " plasma:fractal -blur 0x1 -quality 90 " +
            file);
    std::string error;
    PictureInfo info;
    SDL_Surface* scaled = DecodePictureFile(file, c.side, error, &info);
    ASSERT_NE(scaled, nullptr) << error;
    EXPECT_EQ(scaled->w, c.decodedW);
    EXPECT_EQ(scaled->h, c.decodedH);
    SDL_FreeSurface(scaled);
    for (int size : {80, 100, 120, 160, 180}) {
      if (size > c.side) continue;
      SCOPED_TRACE(size);
      SDL_Surface* whole = IMG_Load(file.c_str());
      ASSERT_NE(whole, nullptr);
      resizeImage(whole, size, size);
      ClearImageCache();
      SDL_Surface* cached = CachedScaledImage(file, size, size);
      ASSERT_NE(cached, nullptr);
      EXPECT_GE(Psnr(whole, cached), 35.0);
      SDL_FreeSurface(whole);
      SDL_FreeSurface(cached);
    }
  }
}

TEST_F(PictureTest, CmykJpegShowsItsRealColours) {
  const RGB colours[] = {{220, 20, 20}, {20, 200, 40}, {30, 40, 210}, {255, 255, 255}, {0, 0, 0}, {240, 200, 30}};
  for (const RGB& c : colours) {
    SCOPED_TRACE(::testing::PrintToString(c));
    char colour[32];
    std::snprintf(colour, sizeof colour, "'rgb(%d,%d,%d)'", c.r, c.g, c.b);
    const std::string file = dir / "cmyk.jpg";
    Convert(std::string("-size 24x24 xc:") + colour + " -colorspace CMYK -quality 98 JPG:" + file);
    SDL_Surface* pic = CachedScaledImage(file, 80, 80);
    ASSERT_NE(pic, nullptr);
    EXPECT_TRUE(CloseTo(PixelAt(pic, 40, 40), c, 12)) << PixelAt(pic, 40, 40);
    SDL_FreeSurface(pic);
    ClearImageCache();
  }
}

// Each refused picture is told in the load's line at every draw and comes back
// null before anything is decoded; its cover slot shows the placeholder.
TEST_F(PictureTest, PicturesTooLargeToDecodeAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::string file;
    void (*make)(const std::string& file);
    std::string reason;  // empty: not refused for its size
  } cases[] = {
      {"PNG of 16000 x 16000", dir / "huge.png", [](const std::string& f) { WritePngHeader(f, 16000, 16000); },
       "picture of 16000 x 16000 pixels is too large"},
      // All its coefficients are held while decoding, whatever the scale: 108 MB.
      {"progressive JPEG of 6000 x 6000", dir / "progressive.jpg",
       [](const std::string& f) { WriteJpegHeader(f, 0xC2, 6000, 6000); },
       "picture of 6000 x 6000 pixels is too large"},
      // Decoded an eighth at a time: fits, and fails only for want of data.
      {"baseline JPEG of 6000 x 6000", dir / "baseline.jpg",
       [](const std::string& f) { WriteJpegHeader(f, 0xC0, 6000, 6000); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(c.file);
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 2; ++round) {
      StartLogCapture();
      SDL_Surface* pic = CachedScaledImage(c.file, 160, 160);
      std::vector<std::string> lines = LogLines(StopLogCapture());
      EXPECT_EQ(pic, nullptr);
      ASSERT_EQ(lines.size(), 1u);
      const std::string start = "Could not load image (" + c.file + "). Error: ";
      EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
      EXPECT_EQ(lines[0] == start + c.reason, !c.reason.empty()) << lines[0];
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    FillScreen(kGrey);
    StartLogCapture();
    DrawButtons(screen, {buttonstruct(BuildRect(10, 10, 100, 100), c.file, "none", ACTIONCOVER2, false)}, true);
    StopLogCapture();
    SDL_Surface* placeholder = CachedScaledImage("gfx/nocover.png", 100, 100);
    ASSERT_NE(placeholder, nullptr);
    for (int p : {20, 50, 80}) EXPECT_TRUE(CloseTo(PixelAt(screen, 10 + p, 10 + p), PixelAt(placeholder, p, p)));
    SDL_FreeSurface(placeholder);
  }
}

// A cover that takes long to decode is not decoded by the draw: the
// placeholder stands in, the worker decodes it, and the draw after the
// arrival shows it.
TEST_F(PictureTest, SlowCoverIsDecodedOffTheDrawingThread) {
  const std::string file = dir / "large.png";
  Convert("-size 2000x1500 xc:'#1ec81e' PNG24:" + file);
  const std::vector<buttonstruct> strip = {buttonstruct(BuildRect(10, 10, 160, 160), file, "none", ACTIONCOVER4, false)};
  SDL_FreeSurface(CachedScaledImage("gfx/nocover.png", 160, 160));
  const unsigned long placeholder = GetImageCacheStats().decodes;
  FillScreen(kGrey);
  StartLogCapture();
  DrawButtons(screen, strip, true);
  EXPECT_EQ(StopLogCapture(), "");
  EXPECT_EQ(GetImageCacheStats().pending, 1u);
  EXPECT_EQ(GetImageCacheStats().decodes, placeholder);
  EXPECT_NE(PixelAt(screen, 90, 90), (RGB{30, 200, 30}));
  EXPECT_NE(PixelAt(screen, 90, 90), kGrey) << "the placeholder stands in";

  ASSERT_TRUE(WaitUntil(TakeArrivedCovers, std::chrono::seconds(60)));
  EXPECT_FALSE(TakeArrivedCovers()) << "once per arrival";
  DrawButtons(screen, strip, true);
  EXPECT_TRUE(CloseTo(PixelAt(screen, 90, 90), RGB{30, 200, 30})) << PixelAt(screen, 90, 90);
  EXPECT_EQ(GetImageCacheStats().aheadDecodes, 1u);
  EXPECT_EQ(GetImageCacheStats().decodes, placeholder);
  EXPECT_EQ(GetImageCacheStats().pending, 1u);
}

}  // namespace
