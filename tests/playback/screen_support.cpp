/*
 * Opens one window for the whole test program and offers helpers that fill, count and compare
 * pixels. The environment is registered while static objects are initialised, so gtest opens the
 * window before the first test and the helpers can rely on screen.
 */
#include "screen_support.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/state.h"

namespace {

// One window for the whole test program, open before the first test.
class WindowEnvironment : public testing::Environment {
 public:
  void SetUp() override { ASSERT_NE(OpenTestWindow(), nullptr); }
};

// gtest takes ownership of the environment and deletes it, so nothing here may.
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WindowEnvironment);

}  // namespace

void FillScreen(RGB c) { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, c.r, c.g, c.b)); }

int CountColour(SDL_Surface* surf, SDL_Rect area, RGB c) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) count += PixelAt(surf, x, y) == c;
  return count;
}

bool AllColour(SDL_Surface* surf, SDL_Rect area, RGB c) { return CountColour(surf, area, c) == area.w * area.h; }

SDL_Surface* BlankLikeScreen() {
  // The masks are taken from screen so that both surfaces store a colour alike.
  const SDL_PixelFormat* f = screen->format;
  SDL_Surface* surf =
      SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, 32, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  SDL_FillRect(surf, nullptr, SDL_MapRGB(surf->format, 0, 0, 0));
  return surf;
}

// Scans row by row, so the topmost difference is reported, and the leftmost within its row.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b, SDL_Rect area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (PixelAt(a, x, y) == PixelAt(b, x, y)) continue;
      std::ostringstream out;
      out << x << "," << y << ": " << PixelAt(a, x, y) << " != " << PixelAt(b, x, y);
      return out.str();
    }
  }
  return "";
}
