#include "app/window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "app/state.h"
#include "host/log.h"
#include "host/probes.h"

namespace {
void SetWindowIcon() {
  FILE* file = std::fopen("gfx/icon.bmp", "rb");
  if (!file) return;
  SDL_Surface* picture = SDL_LoadBMP_RW(SDL_RWFromFP(file, 1), 1);
  if (picture) SDL_WM_SetIcon(picture, nullptr);
}
}  // namespace

int BringUpWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    Log("Fatal: Unable to init SDL: ", SDL_GetError());
    return 1;
  }
  if (TTF_Init() == -1) {
    Log("Fatal: Unable to initialize SDL_ttf: ", SDL_GetError());
    return 1;
  }
  SetWindowIcon();
  Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
  if (RunningOnPandora() || SmallScreen()) flags |= SDL_NOFRAME;
  screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 32, flags);
  if (!screen) {
    Log("Fatal: Unable to set video mode: ", SDL_GetError());
    return 1;
  }
  SDL_WM_SetCaption("Pandora Ondrel", "Ondrel");
  return 0;
}
