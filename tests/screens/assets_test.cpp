// The pictures under gfx/: every one the screens name is there, is keyed by
// exact magenta only, fits its button, and is what tools/make-artwork.py draws.
#include <dirent.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "screens_fixture.h"

namespace {
const RGB kMagenta{255, 0, 255};
const Uint16 kStripBand = 160;  // the top row of the now-playing cover

// A blend of magenta with something else: red and blue alike and well above green.
bool NearMagenta(const RGB& c) {
  return c != kMagenta && std::abs(c.r - c.b) <= 48 && std::min(c.r, c.b) - c.g >= 96;
}

double Luminance(const RGB& c) {
  auto channel = [](int v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(const RGB& a, const RGB& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct PixelCounts {
  int magenta = 0, nearMagenta = 0, total = 0;
};

PixelCounts Count(SDL_Surface* pic, SDL_Rect area) {
  PixelCounts n;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      RGB c = PixelAt(pic, x, y);
      n.magenta += c == kMagenta;
      n.nearMagenta += NearMagenta(c);
      ++n.total;
    }
  }
  return n;
}

PixelCounts Count(SDL_Surface* pic) { return Count(pic, SDL_Rect{0, 0, Uint16(pic->w), Uint16(pic->h)}); }

// The lowest contrast of colour against any pixel of the area.
double LowestContrast(SDL_Surface* pic, SDL_Rect area, RGB colour) {
  double lowest = 1e9;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) lowest = std::min(lowest, Contrast(PixelAt(pic, x, y), colour));
  return lowest;
}

class AssetTest : public ScreenTest {
 protected:
  // Every picture file named by the layout (desktop and handheld) and by the painting.
  std::set<std::string> NamedPictures() {
    std::set<std::string> names = {"gfx/blimp.png", "gfx/buttonback.png", "gfx/helpback.png", "gfx/icon.png",
                                   "gfx/nocover.png", "gfx/noselection.png"};
    for (bool handheld : {false, true}) {
      MakeDirs(dir / "appdata");
      PandoraProbePath = handheld ? dir / "appdata" : dir / "absent";
      ButtonLists l;
      l.Build();
      for (auto* list : {&l.CheckboxList, &l.PlayList, &l.CoverList, &l.ButtonList, &l.NavList, &l.ProgressList}) {
        for (const buttonstruct& b : *list) {
          for (const std::string& name : {b.imageup, b.imagedown}) {
            if (name != "none" && !name.empty()) names.insert(name);
          }
        }
      }
    }
    return names;
  }

  SDL_Surface* Load(const std::string& name) {
    SDL_Surface* pic = IMG_Load(name.c_str());
    EXPECT_NE(pic, nullptr) << name << ": " << IMG_GetError();
    return pic;
  }
};

TEST_F(AssetTest, EveryNamedPictureIsKeyedByExactMagentaOnly) {
  std::set<std::string> names = NamedPictures();
  EXPECT_EQ(names.count("gfx/uncheckedgray.png"), 1u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    SDL_Surface* pic = Load(name);
    if (!pic) continue;
    // True colour without an alpha channel: an alpha channel would make SDL ignore the colour key.
    EXPECT_EQ(pic->format->BitsPerPixel, 24);
    EXPECT_EQ(pic->format->Amask, 0u);
    EXPECT_EQ(Count(pic).nearMagenta, 0);
    SDL_FreeSurface(pic);
  }
}

TEST_F(AssetTest, ButtonPicturesHaveTheSizeOfTheirButtons) {
  ButtonLists l;
  l.Build();
  for (auto* list : {&l.CheckboxList, &l.PlayList, &l.ButtonList, &l.NavList, &l.ProgressList}) {
    for (const buttonstruct& b : *list) {
      for (const std::string& name : {b.imageup, b.imagedown}) {
        if (name == "none" || name.empty()) continue;
        SCOPED_TRACE(name);
        SDL_Surface* pic = Load(name);
        if (!pic) continue;
        EXPECT_EQ(pic->w, b.rect.w);
        EXPECT_EQ(pic->h, b.rect.h);
        SDL_FreeSurface(pic);
      }
    }
  }
  for (const char* name : {"gfx/buttonback.png", "gfx/helpback.png"}) {
    SDL_Surface* pic = Load(name);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->w, SCREEN_WIDTH) << name;
    EXPECT_EQ(pic->h, SCREEN_HEIGHT) << name;
    SDL_FreeSurface(pic);
  }
  // Strip moves repaint the main background whole: it must end above the now-playing cover
  // and reach below the arrows, or a move wipes the cover or leaves old arrow pixels.
  SDL_Surface* band = Load("gfx/blimp.png");
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->w, SCREEN_WIDTH);
  EXPECT_EQ(band->h, kStripBand);
  SDL_FreeSurface(band);
  SDL_Surface* nocover = Load("gfx/nocover.png");
  ASSERT_NE(nocover, nullptr);
  EXPECT_EQ(nocover->w, nocover->h) << "cover slots are square";
  SDL_FreeSurface(nocover);
}

TEST_F(AssetTest, TransparentExactlyWhereTheScreensNeedIt) {
  struct Case {
    const char* name;
    bool opaque;       // no magenta at all
    bool transparent;  // nothing but magenta
  } cases[] = {{"gfx/blimp.png", true, false},   {"gfx/helpback.png", true, false},
               {"gfx/nocover.png", true, false}, {"gfx/noselection.png", true, false},
               {"gfx/icon.bmp", true, false},    {"gfx/empty.png", false, true},
               {"gfx/play.png", false, false},   {"gfx/arrowl.png", false, false},
               {"gfx/icon.png", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* pic = Load(c.name);
    if (!pic) continue;
    PixelCounts n = Count(pic);
    EXPECT_EQ(n.nearMagenta, 0);
    if (c.opaque) {
      EXPECT_EQ(n.magenta, 0);
    } else if (c.transparent) {
      EXPECT_EQ(n.magenta, n.total);
    } else {
      EXPECT_TRUE(n.magenta > 0 && n.magenta < n.total);
    }
    SDL_FreeSurface(pic);
  }
  SDL_Surface* windowicon = Load("gfx/icon.bmp");
  ASSERT_NE(windowicon, nullptr);
  EXPECT_EQ(windowicon->w, 32);
  EXPECT_EQ(windowicon->h, 32);
  SDL_FreeSurface(windowicon);

  // The second layer lets the strip's band show through and holds everything below it.
  SDL_Surface* dock = Load("gfx/buttonback.png");
  ASSERT_NE(dock, nullptr);
  PixelCounts upper = Count(dock, {0, 0, 800, kStripBand});
  EXPECT_EQ(upper.magenta, upper.total);
  PixelCounts lower = Count(dock, {0, kStripBand, 800, static_cast<Uint16>(458 - kStripBand)});
  EXPECT_EQ(lower.magenta, 0) << "below the strip the second layer is the whole background";
  SDL_FreeSurface(dock);
}

TEST_F(AssetTest, TextStaysReadableOnItsBackground) {
  struct Case {
    const char* name;
    SDL_Rect area;
    RGB text;
  } cases[] = {
      {"gfx/nocover.png", {0, 0, 160, 160}, {250, 250, 250}},        // missing-cover captions
      {"gfx/noselection.png", {0, 0, 180, 180}, {250, 250, 250}},
      {"gfx/helpback.png", {180, 200, 420, 24}, {0, 0, 250}},        // the blue web address
      {"gfx/helpback.png", {120, 100, 660, 96}, {250, 250, 250}},    // help lines above the address
      {"gfx/helpback.png", {120, 236, 660, 74}, {250, 250, 250}},    // sound output row
      {"gfx/helpback.png", {255, 10, 400, 70}, {150, 150, 250}},     // credits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* pic = Load(c.name);
    if (!pic) continue;
    EXPECT_GE(LowestContrast(pic, c.area, c.text), 4.5);
    SDL_FreeSurface(pic);
  }
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] != '.') names.insert(e->d_name);
  }
  closedir(d);
  return names;
}

TEST_F(AssetTest, GeneratorDrawsTheCommittedPictures) {
  const std::string out = dir / "gfx";
  const std::string cmd = "python3 '" + SourceDir() + "/tools/make-artwork.py' '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::set<std::string> made = FilesIn(out);
  EXPECT_EQ(made, FilesIn(SourceDir() + "/gfx"));
  for (const std::string& name : made) {
    SCOPED_TRACE(name);
    SDL_Surface* fresh = IMG_Load((out + "/" + name).c_str());
    SDL_Surface* committed = IMG_Load((SourceDir() + "/gfx/" + name).c_str());
    ASSERT_TRUE(fresh && committed);
    ASSERT_EQ(fresh->w, committed->w);
    ASSERT_EQ(fresh->h, committed->h);
    int differing = 0;
    for (int y = 0; y < fresh->h; ++y)
      for (int x = 0; x < fresh->w; ++x) differing += PixelAt(fresh, x, y) != PixelAt(committed, x, y);
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(fresh);
    SDL_FreeSurface(committed);
  }
}

}  // namespace
