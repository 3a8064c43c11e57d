// Drawing primitives on the headless window: text, pictures with magenta as
// transparency, unsmoothed scaling, region blits with alpha, pixels and bands.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/state.h"
#include "gui/draw.h"
#include "names.h"
#include "testsupport.h"

namespace {
const RGB kBlack{0, 0, 0};
const RGB kWhite{255, 255, 255};

void Fill(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b) { SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b)); }

// A picture made with ImageMagick from "-size WxH xc:COLOUR" pieces, written in
// the given PNG flavour (PNG24: true colour without alpha, PNG8: palette).
std::string MakePicture(const ScratchDir& dir, const std::string& name, const std::string& flavour,
                        const std::string& pieces) {
  const std::string path = dir / name;
  const std::string cmd = "convert " + pieces + " " + flavour + ":" + path;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return path;
}

// The same as the program's own artwork: written under gfx/ of `dir`, named
// relative to it (an ArtworkFolder on `dir` must be live while it is loaded).
std::string MakeArtwork(const ScratchDir& dir, const std::string& name, const std::string& flavour,
                        const std::string& pieces) {
  MakeDirs(dir / "gfx");
  MakePicture(dir, "gfx/" + name, flavour, pieces);
  return "gfx/" + name;
}

// The smallest rectangle holding every pixel that differs from bg; w = 0 when none.
SDL_Rect ChangedArea(SDL_Surface* s, RGB bg) {
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      if (PixelAt(s, x, y) == bg) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0 + 1),
                  static_cast<Uint16>(y1 - y0 + 1)};
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      if (PixelAt(a, x, y) != PixelAt(b, x, y)) return false;
    }
  }
  return true;
}

SDL_Surface* CopyOfScreen() {
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, 32, 0xff0000, 0xff00, 0xff, 0);
  SDL_BlitSurface(screen, nullptr, copy, nullptr);
  return copy;
}

class DrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenTestWindow(); }
  void SetUp() override {
    ASSERT_NE(screen, nullptr);
    Fill(screen, 0, 0, 0);
  }
  ScratchDir dir;
};

// ---- text ----

TEST_F(DrawTest, TextLandsInsideItsBoxAtTheGivenPoint) {
  LoadFont(18);
  ASSERT_NE(font, nullptr);
  int w = 0, h = 0;
  ASSERT_EQ(TTF_SizeText(font, "Hello Ondrel", &w, &h), 0);
  DrawText(screen, "Hello Ondrel", 123, 57, 250, 250, 250);
  SDL_Rect area = ChangedArea(screen, kBlack);
  ASSERT_GT(area.w, 0);
  EXPECT_GE(area.x, 123);
  EXPECT_GE(area.y, 57);
  EXPECT_LE(area.x + area.w, 123 + w);
  EXPECT_LE(area.y + area.h, 57 + h);
  EXPECT_LE(area.x, 123 + 3);           // the first glyph starts at the given x
  EXPECT_GT(area.w, w * 3 / 4);         // and the text runs on to its full width
  bool solid = false;                    // the glyph cores carry the colour itself
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) solid = solid || PixelAt(screen, x, y) == RGB{250, 250, 250};
  EXPECT_TRUE(solid);
}

TEST_F(DrawTest, TextColourUsesTheLowEightBitsAndNumbersDrawLikeTheirText) {
  LoadFont(16);
  DrawText(screen, "Colour -42", 10, 10, 200, 120, 40);
  SDL_Surface* expected = CopyOfScreen();
  Fill(screen, 0, 0, 0);
  DrawText(screen, "Colour -42", 10, 10, 256 + 200, 512 + 120, -256 + 40);
  EXPECT_TRUE(SamePixels(screen, expected));

  Fill(screen, 0, 0, 0);
  Fill(expected, 0, 0, 0);
  DrawText(expected, "-42", 300, 200, 90, 200, 90);
  DrawTextInt(screen, -42, 300, 200, 90, 200, 90);
  EXPECT_TRUE(SamePixels(screen, expected));
  SDL_FreeSurface(expected);
}

TEST_F(DrawTest, EmptyTextDrawsAndLogsNothing) {
  LoadFont(18);
  StartLogCapture();
  DrawText(screen, "", 100, 100, 250, 250, 250);
  DrawText(screen, nullptr, 100, 100, 250, 250, 250);
  EXPECT_EQ(StopLogCapture(), "");
  EXPECT_EQ(ChangedArea(screen, kBlack).w, 0);
}

TEST_F(DrawTest, MissingFontLogsOnceAndLeavesTextUndrawnUntilAFontLoads) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  StartLogCapture();
  LoadFont(18);
  std::string log = StopLogCapture();
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(log, "Could not load font: font/DejaVuSans-Bold.ttf\n");
  EXPECT_EQ(font, nullptr);
  DrawText(screen, "invisible", 10, 10, 250, 250, 250);
  EXPECT_EQ(ChangedArea(screen, kBlack).w, 0);

  LoadFont(18);  // back in the project folder the font opens again
  ASSERT_NE(font, nullptr);
  DrawText(screen, "visible", 10, 10, 250, 250, 250);
  EXPECT_GT(ChangedArea(screen, kBlack).w, 0);
}

// ---- text in every script, cut to its width ----

// Pixels of the rectangle that differ from bg.
int ChangedIn(SDL_Surface* s, SDL_Rect r, RGB bg) {
  int count = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) count += PixelAt(s, x, y) != bg;
  return count;
}

TEST_F(DrawTest, EveryNameIsDrawnInsideItsAreaAndNowhereElse) {
  const RGB grey{40, 40, 40};
  for (int size : {12, 16, 22}) {
    LoadFont(size);
    ASSERT_NE(font, nullptr);
    for (const namecase& name : NamesInEveryScript()) {
      SCOPED_TRACE(std::string(name.what) + " at size " + std::to_string(size));
      Fill(screen, grey.r, grey.g, grey.b);
      DrawTextFitted(screen, name.text, 100, 50, 200, 250, 250, 250);
      SDL_Rect area = ChangedArea(screen, grey);
      ASSERT_GT(area.w, 0) << "nothing drawn";
      EXPECT_GE(area.x, 100);
      EXPECT_LE(area.x + area.w, 300);
      EXPECT_GE(area.y, 50);
      EXPECT_LE(area.y + area.h, 50 + TTF_FontHeight(font));
    }
  }
}

// What the font holds is drawn just as the font library draws UTF-8 itself.
TEST_F(DrawTest, ScriptsTheFontHoldsDrawAsUtf8) {
  LoadFont(18);
  for (const namecase& name : NamesInEveryScript()) {
    const std::string what = name.what;
    if (what != "accented Latin" && what != "Greek" && what != "Cyrillic" && what != "curly quotes and dashes")
      continue;
    SCOPED_TRACE(what);
    Fill(screen, 0, 0, 0);
    DrawText(screen, name.text.c_str(), 20, 30, 250, 250, 250);
    SDL_Surface* drawn = CopyOfScreen();
    Fill(screen, 0, 0, 0);
    SDL_Surface* reference = TTF_RenderUTF8_Blended(font, name.text.c_str(), SDL_Color{250, 250, 250, 0});
    ASSERT_NE(reference, nullptr);
    SDL_Rect at{20, 30, 0, 0};
    SDL_BlitSurface(reference, nullptr, screen, &at);
    SDL_FreeSurface(reference);
    EXPECT_TRUE(SamePixels(screen, drawn));
    EXPECT_GT(ChangedArea(drawn, kBlack).w, 0);
    SDL_FreeSurface(drawn);
  }
}

// Characters no installed font has, and bytes that are no UTF-8, show the replacement mark.
TEST_F(DrawTest, UnknownCharactersAndBadBytesShowTheReplacementMark) {
  LoadFont(18);
  const std::string mark = "\xEF\xBF\xBD";
  struct Case {
    std::string text, same;
  } cases[] = {{"\xF0\x9F\x8E\xB5", mark},                 // emoji, beyond what the fonts take
               {"x\xF0\x9F\x8E\xB8y", "x" + mark + "y"},
               {"a\xFFz", "a" + mark + "z"},                // a byte that never starts a character
               {"\xC3", mark},                               // cut short at the end
               {"\xE3\x81 and", mark + " and"},             // cut short before a space
               {"\xED\xA0\x80", mark + mark + mark},         // a surrogate
               {"\xC0\xAF", mark + mark}};                   // too long a form of "/"
  for (const Case& c : cases) {
    Fill(screen, 0, 0, 0);
    DrawText(screen, c.same.c_str(), 10, 10, 250, 250, 250);
    SDL_Surface* expected = CopyOfScreen();
    Fill(screen, 0, 0, 0);
    DrawText(screen, c.text.c_str(), 10, 10, 250, 250, 250);
    EXPECT_TRUE(SamePixels(screen, expected)) << &c - cases;
    EXPECT_GT(ChangedArea(screen, kBlack).w, 0);
    SDL_FreeSurface(expected);
  }
}

// Chinese, Japanese and Korean come from the installed CJK font, not as replacement marks.
TEST_F(DrawTest, CjkCharactersComeFromTheInstalledFallbackFont) {
  if (access("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", R_OK) != 0) GTEST_SKIP() << "fonts-wqy-microhei missing";
  LoadFont(18);
  const std::string japanese = "\xE4\xB8\x96\xE7\x95\x8C";  // two characters
  DrawText(screen, "\xEF\xBF\xBD\xEF\xBF\xBD", 10, 10, 250, 250, 250);
  SDL_Surface* marks = CopyOfScreen();
  Fill(screen, 0, 0, 0);
  DrawText(screen, japanese.c_str(), 10, 10, 250, 250, 250);
  EXPECT_GT(ChangedArea(screen, kBlack).w, 10);
  EXPECT_FALSE(SamePixels(screen, marks));
  SDL_FreeSurface(marks);
  // Mixed with Latin on one line, each part in its own font.
  Fill(screen, 0, 0, 0);
  DrawText(screen, ("Tokyo " + japanese).c_str(), 10, 10, 250, 250, 250);
  SDL_Rect both = ChangedArea(screen, kBlack);
  Fill(screen, 0, 0, 0);
  DrawText(screen, "Tokyo ", 10, 10, 250, 250, 250);
  EXPECT_GT(both.w, ChangedArea(screen, kBlack).w + 20);
}

// A text wider than its area ends with "…" at the area's end; one that fits is drawn whole.
TEST_F(DrawTest, TooLongTextIsCutWithAnEllipsis) {
  LoadFont(18);
  int w = 0, h = 0;
  ASSERT_EQ(TTF_SizeUTF8(font, "MMMMMMMM", &w, &h), 0);
  DrawTextFitted(screen, "MMMMMMMM", 10, 10, w, 250, 250, 250);
  SDL_Surface* whole = CopyOfScreen();
  Fill(screen, 0, 0, 0);
  DrawText(screen, "MMMMMMMM", 10, 10, 250, 250, 250);
  EXPECT_TRUE(SamePixels(screen, whole)) << "a text of exactly the width is not cut";
  SDL_FreeSurface(whole);

  Fill(screen, 0, 0, 0);
  DrawTextFitted(screen, "MMMMMMMM", 10, 10, w - 1, 250, 250, 250);
  SDL_Rect area = ChangedArea(screen, kBlack);
  ASSERT_GT(area.w, 0);
  EXPECT_LE(area.x + area.w, 10 + w - 1);
  // The last few columns hold the dots on the baseline, not the top of an M.
  const int ascent = TTF_FontAscent(font);
  SDL_Rect tail{Sint16(area.x + area.w - 4), 10, 4, Uint16(ascent / 2)};
  EXPECT_EQ(ChangedIn(screen, tail, kBlack), 0);
  SDL_Rect dots{Sint16(area.x + area.w - 4), Sint16(10 + ascent / 2), 4, Uint16(ascent)};
  EXPECT_GT(ChangedIn(screen, dots, kBlack), 0);

  // A 10 KB title fills its line to the end instead of vanishing.
  Fill(screen, 0, 0, 0);
  DrawText(screen, std::string(10240, 'W').c_str(), 220, 100, 250, 250, 250);
  area = ChangedArea(screen, kBlack);
  EXPECT_LE(area.x, 222);
  EXPECT_GE(area.x + area.w, 780);
  EXPECT_LE(area.x + area.w, 800);

  Fill(screen, 0, 0, 0);
  DrawTextFitted(screen, "Wide", 10, 10, 0, 250, 250, 250);
  DrawTextFitted(screen, "Wide", 10, 10, -5, 250, 250, 250);
  EXPECT_EQ(ChangedArea(screen, kBlack).w, 0) << "no room, no text";
}

// ---- pictures ----

TEST_F(DrawTest, MissingPictureWritesOneLineAndGivesNull) {
  const std::string path = dir / "nothing-here.png";
  StartLogCapture();
  SDL_Surface* img = LoadImage(path);
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_EQ(img, nullptr);
  ASSERT_EQ(lines.size(), 1u);
  const std::string start = "Could not load image (" + path + "). Error: ";
  EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
  EXPECT_GT(lines[0].size(), start.size()) << "SDL's reason is missing";
}

TEST_F(DrawTest, LoadedPictureKeysMagentaWithRunLengthAcceleration) {
  ArtworkFolder art(dir.path);
  SDL_Surface* img = LoadImage(MakeArtwork(dir, "key.png", "PNG24", "-size 4x4 xc:'#ff00ff'"));
  ASSERT_NE(img, nullptr);
  // SDL notes the request for run-length acceleration as RLEACCELOK until the first blit.
  EXPECT_EQ(img->flags & (SDL_SRCCOLORKEY | SDL_RLEACCELOK), Uint32(SDL_SRCCOLORKEY | SDL_RLEACCELOK));
  EXPECT_EQ(img->format->colorkey, SDL_MapRGB(img->format, 255, 0, 255));
  SDL_FreeSurface(img);
}

// Magenta is transparent only in the program's own artwork: in a user's cover
// it is a colour like any other, whatever the picture's format.
TEST_F(DrawTest, MagentaInACoverIsPartOfThePicture) {
  const char* const flavours[] = {"PNG24", "PNG8", "BMP3", "PNG32", "GIF"};
  for (const char* flavour : flavours) {
    SCOPED_TRACE(flavour);
    const std::string file = MakePicture(dir, std::string("cover.") + flavour,
                                         flavour, "-size 6x6 xc:'#ff00ff' -size 6x6 xc:'#102030' +append");
    SDL_Surface* img = LoadImage(file);
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->flags & SDL_SRCCOLORKEY);
    Fill(screen, 0, 0, 0);
    DrawImage(img, 0, 0, img->w, img->h, screen, 0, 0, 255);
    EXPECT_EQ(PixelAt(screen, 1, 1), (RGB{255, 0, 255}));
    EXPECT_EQ(PixelAt(screen, 8, 1), (RGB{0x10, 0x20, 0x30}));
    SDL_FreeSurface(img);
  }
}

// A palette picture: SDL maps magenta to the nearest entry, which would make a
// real colour of the picture transparent when the palette holds no magenta.
TEST_F(DrawTest, PalettePictureKeysOnlyARealMagentaEntry) {
  ArtworkFolder art(dir.path);
  struct Case {
    const char* name;
    const char* pieces;
    bool keyed;
  } cases[] = {
      {"purple.png", "-size 6x6 xc:'#c000c0' -size 6x6 xc:'#102030' +append", false},
      {"withkey.png", "-size 6x6 xc:'#ff00ff' -size 6x6 xc:'#102030' +append", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* img = LoadImage(MakeArtwork(dir, c.name, "PNG8", c.pieces));
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->format->BitsPerPixel, 8) << "fixture is not a palette picture";
    EXPECT_EQ((img->flags & SDL_SRCCOLORKEY) != 0, c.keyed);
    Fill(screen, 0, 0, 0);
    DrawImage(img, 0, 0, img->w, img->h, screen, 0, 0, 255);
    EXPECT_EQ(PixelAt(screen, 1, 1) != kBlack, !c.keyed) << "left half";
    EXPECT_EQ(PixelAt(screen, 8, 1), (RGB{0x10, 0x20, 0x30})) << "right half";
    SDL_FreeSurface(img);
  }
}

// Covers are often palette pictures. Scaled to a slot, one without magenta keeps every pixel
// (the scaler must not make its first palette entry transparent), and a magenta entry stays
// transparent. A one-colour picture is the plainest palette cover there is.
TEST_F(DrawTest, ScaledPalettePictureKeepsEveryColourButMagenta) {
  ArtworkFolder art(dir.path);
  const RGB background{0, 0, 200};
  struct Case {
    const char* name;
    const char* pieces;
    RGB left;  // expected on the left half; the background where it is magenta
    RGB right;
  } cases[] = {
      {"one.png", "-size 12x12 xc:'#1ea0c8'", {0x1e, 0xa0, 0xc8}, {0x1e, 0xa0, 0xc8}},
      {"two.png", "-size 6x12 xc:'#c000c0' -size 6x12 xc:'#102030' +append", {0xc0, 0, 0xc0}, {0x10, 0x20, 0x30}},
      {"keyed.png", "-size 6x12 xc:'#ff00ff' -size 6x12 xc:'#102030' +append", background, {0x10, 0x20, 0x30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* img = LoadImage(MakeArtwork(dir, c.name, "PNG8", c.pieces));
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->format->BitsPerPixel, 8) << "fixture is not a palette picture";
    resizeImage(img, 40, 30);
    ASSERT_NE(img, nullptr);
    Fill(screen, background.r, background.g, background.b);
    DrawImage(img, 0, 0, img->w, img->h, screen, 10, 10, 255);
    for (int y = 10; y < 40; ++y) {
      ASSERT_EQ(PixelAt(screen, 10, y), c.left) << "left edge, row " << y;
      ASSERT_EQ(PixelAt(screen, 49, y), c.right) << "right edge, row " << y;
    }
    SDL_FreeSurface(img);
  }
}

// Left half magenta, right half white: scaled by odd factors, every drawn pixel
// is the background or white, never a blend with magenta.
TEST_F(DrawTest, MagentaStaysTransparentAfterScalingWithoutFringe) {
  ArtworkFolder art(dir.path);
  const std::string file =
      MakeArtwork(dir, "half.png", "PNG24", "-size 5x10 xc:'#ff00ff' -size 5x10 xc:white +append");
  const int sizes[][2] = {{10, 10}, {37, 23}, {7, 61}, {160, 160}, {3, 3}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    SDL_Surface* img = LoadImage(file);
    ASSERT_NE(img, nullptr);
    resizeImage(img, size[0], size[1]);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->w, size[0]);
    ASSERT_EQ(img->h, size[1]);
    Fill(screen, 0, 0, 200);
    DrawImage(img, 0, 0, img->w, img->h, screen, 20, 30, 255);
    int white = 0, background = 0;
    for (int y = 30; y < 30 + size[1]; ++y) {
      for (int x = 20; x < 20 + size[0]; ++x) {
        RGB c = PixelAt(screen, x, y);
        ASSERT_TRUE(c == kWhite || c == (RGB{0, 0, 200})) << "at " << x << "," << y << ": " << c;
        (c == kWhite ? white : background)++;
      }
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(background, 0);
    EXPECT_EQ(PixelAt(screen, 20, 30), (RGB{0, 0, 200}));
    EXPECT_EQ(PixelAt(screen, 20 + size[0] - 1, 30), kWhite);
    SDL_FreeSurface(img);
  }
}

TEST_F(DrawTest, ResizeReplacesThePictureAndKeepsItsColourKey) {
  ArtworkFolder art(dir.path);
  SDL_Surface* img = LoadImage(MakeArtwork(dir, "k.png", "PNG24", "-size 8x8 xc:'#ff00ff'"));
  ASSERT_NE(img, nullptr);
  const Uint32 key = img->format->colorkey;
  SDL_Surface* before = img;
  resizeImage(img, 8, 8);  // its own size: still a fresh copy
  ASSERT_NE(img, nullptr);
  EXPECT_NE(img, before);
  EXPECT_EQ(img->w, 8);
  EXPECT_TRUE(img->flags & SDL_SRCCOLORKEY);
  EXPECT_EQ(img->format->colorkey, key);
  SDL_FreeSurface(img);

  SDL_Surface* plain = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xff0000, 0xff00, 0xff, 0);
  SDL_Surface* other = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xff0000, 0xff00, 0xff, 0);
  matchColorKeys(plain, other);
  EXPECT_FALSE(other->flags & SDL_SRCCOLORKEY);
  SDL_SetColorKey(plain, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x123456);
  matchColorKeys(plain, other);
  EXPECT_EQ(other->flags & (SDL_SRCCOLORKEY | SDL_RLEACCEL), Uint32(SDL_SRCCOLORKEY));
  EXPECT_EQ(other->format->colorkey, 0x123456u);
  SDL_FreeSurface(plain);
  SDL_FreeSurface(other);

  SDL_Surface* none = nullptr;
  resizeImage(none, 10, 10);
  EXPECT_EQ(none, nullptr);
}

TEST_F(DrawTest, DrawImageCopiesTheRegionAndAppliesAlpha) {
  SDL_Surface* src = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 10, 32, 0xff0000, 0xff00, 0xff, 0);
  Fill(src, 200, 100, 0);
  SDL_Rect right = {10, 0, 10, 10};
  SDL_FillRect(src, &right, SDL_MapRGB(src->format, 0, 100, 200));

  DrawImage(src, 10, 2, 10, 5, screen, 50, 60, 255);  // the right half's middle rows only
  EXPECT_EQ(ChangedArea(screen, kBlack).x, 50);
  EXPECT_EQ(ChangedArea(screen, kBlack).y, 60);
  EXPECT_EQ(ChangedArea(screen, kBlack).w, 10);
  EXPECT_EQ(ChangedArea(screen, kBlack).h, 5);
  EXPECT_EQ(PixelAt(screen, 55, 62), (RGB{0, 100, 200}));
  EXPECT_FALSE(src->flags & SDL_SRCALPHA) << "alpha 255 leaves the picture's alpha alone";

  Fill(screen, 0, 0, 0);
  DrawImage(src, 0, 0, 20, 10, screen, 0, 0, 0);
  DrawImage(nullptr, 0, 0, 20, 10, screen, 0, 0, 255);
  EXPECT_EQ(ChangedArea(screen, kBlack).w, 0);
  EXPECT_FALSE(src->flags & SDL_SRCALPHA);

  DrawImage(src, 0, 0, 20, 10, screen, 0, 0, 128);
  RGB half = PixelAt(screen, 2, 2);
  EXPECT_NEAR(half.r, 100, 2);
  EXPECT_NEAR(half.g, 50, 2);
  EXPECT_EQ(half.b, 0);
  EXPECT_TRUE(src->flags & SDL_SRCALPHA) << "the alpha stays on the picture";
  EXPECT_EQ(src->format->alpha, 128);
  SDL_FreeSurface(src);
}

TEST_F(DrawTest, BlankSurfaceMatchesTheWindowFormat) {
  SDL_Surface* blank = CreateBlankSurface(33, 17);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->w, 33);
  EXPECT_EQ(blank->h, 17);
  EXPECT_EQ(blank->format->BitsPerPixel, screen->format->BitsPerPixel);
  EXPECT_EQ(blank->format->Rmask, screen->format->Rmask);
  EXPECT_EQ(blank->format->Gmask, screen->format->Gmask);
  EXPECT_EQ(blank->format->Bmask, screen->format->Bmask);
  SDL_FreeSurface(blank);
}

// ---- pixels and bands ----

// Every pixel inside [x0, x1) x [y0, y1) is inside, every other one outside.
void ExpectOnlyBand(SDL_Surface* s, int x0, int x1, int y0, int y1, RGB inside, RGB outside) {
  int wrong = 0;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
      if (PixelAt(s, x, y) != (in ? inside : outside) && ++wrong < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << PixelAt(s, x, y);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(DrawTest, BandsTouchExactlyTheirPixelsAndClipAtTheEdges) {
  struct Case {
    const char* what;
    bool horizontal;
    int start, stop, pos, width;
    int x0, x1, y0, y1;  // expected band
  } cases[] = {
      {"progress bar", true, 90, 720, 434, 7, 90, 720, 434, 441},
      {"information area", true, 220, 800, 175, 175, 220, 800, 175, 350},
      {"zero thickness", true, 90, 720, 434, 0, 0, 0, 0, 0},
      {"stop before start", true, 720, 90, 434, 7, 0, 0, 0, 0},
      {"stop equals start", true, 90, 90, 434, 7, 0, 0, 0, 0},
      {"over the bottom right corner", true, 780, 900, 450, 30, 780, 800, 450, 458},
      {"over the top left corner", true, -50, 10, -5, 8, 0, 10, 0, 3},
      {"vertical", false, 10, 20, 30, 4, 30, 34, 10, 20},
      {"vertical over the edge", false, -10, 5, 798, 6, 798, 800, 0, 5},
      {"vertical zero thickness", false, 10, 20, 30, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(screen, 255, 255, 255);
    if (c.horizontal) {
      DrawHorizLine(screen, c.start, c.stop, c.pos, 0, 0, 0, c.width);
    } else {
      DrawVertLine(screen, c.start, c.stop, c.pos, 0, 0, 0, c.width);
    }
    ExpectOnlyBand(screen, c.x0, c.x1, c.y0, c.y1, kBlack, kWhite);
  }
}

TEST_F(DrawTest, DrawPixelWritesEveryPixelFormatAndSkipsPointsOutside) {
  struct Format {
    int bpp;
    Uint32 r, g, b;
  } formats[] = {{8, 0, 0, 0}, {16, 0xf800, 0x07e0, 0x001f}, {24, 0xff0000, 0xff00, 0xff},
                 {24, 0xff, 0xff00, 0xff0000}, {32, 0xff0000, 0xff00, 0xff}};
  for (const Format& f : formats) {
    SCOPED_TRACE("bits per pixel " + std::to_string(f.bpp));
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 5, f.bpp, f.r, f.g, f.b, 0);
    ASSERT_NE(s, nullptr);
    if (f.bpp == 8) {
      SDL_Color colours[8] = {};
      colours[5] = {250, 128, 10, 0};
      SDL_SetColors(s, colours, 0, 8);
    }
    SDL_FillRect(s, nullptr, 0);
    const size_t bytes = static_cast<size_t>(s->pitch) * s->h;
    std::string before(static_cast<const char*>(s->pixels), bytes);
    for (const auto& p : {std::make_pair(-1, 0), {7, 0}, {0, -1}, {0, 5}, {-100000, 3}}) {
      DrawPixel(s, p.first, p.second, 250, 128, 10);
    }
    EXPECT_EQ(std::memcmp(before.data(), s->pixels, bytes), 0) << "a point outside was written";

    DrawPixel(s, 6, 4, 250, 128, 10);  // the last pixel of the last row
    DrawPixel(s, 3, 2, 250, 128, 10);
    const Uint32 mapped = SDL_MapRGB(s->format, 250, 128, 10);
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + 2 * s->pitch + 3 * s->format->BytesPerPixel;
    Uint32 stored = 0;
    std::memcpy(&stored, p, s->format->BytesPerPixel);  // little endian: low byte first
    EXPECT_EQ(stored, mapped);
    int changed = 0;
    for (size_t i = 0; i < bytes; ++i) changed += before[i] != static_cast<const char*>(s->pixels)[i];
    EXPECT_LE(changed, 2 * s->format->BytesPerPixel) << "only the two pixels may change";
    EXPECT_EQ(PixelAt(s, 6, 4), PixelAt(s, 3, 2));
    SDL_FreeSurface(s);
  }
}

}  // namespace
