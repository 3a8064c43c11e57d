// What the screen tests share: the headless window, the six button lists built
// as at start-up, and comparison of painted areas with the pictures under gfx/.
#pragma once

#include <SDL_image.h>
#include <SDL_rotozoom.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state.h"
#include "gui/buttons.h"
#include "host/probes.h"
#include "screens/layout.h"
#include "testsupport.h"

struct ButtonLists {
  std::vector<buttonstruct> CheckboxList, PlayList, CoverList, ButtonList, NavList, ProgressList;
  std::string log;  // what BuildLists wrote
  void Build() {
    StartLogCapture();
    BuildLists(CheckboxList, PlayList, CoverList, ButtonList, NavList, ProgressList);
    log = StopLogCapture();
  }
};

class ScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenTestWindow(); }
  void SetUp() override {
    ASSERT_NE(screen, nullptr);
    confprefix = dir.path + "/";
    activescreen = MAIN_SCREEN;
  }
  void TearDown() override {
    confprefix.clear();
    activescreen = MAIN_SCREEN;
  }
  void Fill(RGB c) { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, c.r, c.g, c.b)); }

  ScratchDir dir;
  ScopedProbePath probe{dir / "no-such-folder"};  // a desktop; a test may point it elsewhere
};

// Pixels of area (in the picture's coordinates) that the window, with the
// picture placed at (x, y), does not show; magenta (transparent) pixels are skipped.
inline int Mismatches(SDL_Surface* pic, int x, int y, SDL_Rect area) {
  int mismatches = 0;
  for (int py = area.y; py < area.y + area.h; ++py) {
    for (int px = area.x; px < area.x + area.w; ++px) {
      RGB want = PixelAt(pic, px, py);
      if (want == (RGB{255, 0, 255})) continue;
      mismatches += !CloseTo(PixelAt(screen, x + px, y + py), want);
    }
  }
  return mismatches;
}

// The picture file scaled to w x h as the program does (from an unkeyed copy,
// so that its magenta stays recognisable) and compared at (x, y) of the window.
inline int PictureMismatches(const std::string& file, int x, int y, int w, int h) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) {
    ADD_FAILURE() << "cannot load " << file;
    return -1;
  }
  SDL_Surface* pic = zoomSurface(raw, double(w) / raw->w, double(h) / raw->h, 0);
  SDL_FreeSurface(raw);
  int mismatches = Mismatches(pic, x, y, SDL_Rect{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)});
  SDL_FreeSurface(pic);
  return mismatches;
}

// A background drawn whole at (0, 0), compared over one area of the window.
inline int BackgroundMismatches(const std::string& file, SDL_Rect area) {
  SDL_Surface* pic = IMG_Load(file.c_str());
  if (!pic) {
    ADD_FAILURE() << "cannot load " << file;
    return -1;
  }
  int mismatches = Mismatches(pic, 0, 0, area);
  SDL_FreeSurface(pic);
  return mismatches;
}

// The picture a button shows.
inline int ButtonMismatches(const buttonstruct& b, bool withStatus) {
  const std::string& file = (withStatus && b.status) ? b.imagedown : b.imageup;
  return PictureMismatches(file, b.rect.x, b.rect.y, b.rect.w, b.rect.h);
}
