#include "app/window.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <X11/XKBlib.h>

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

// X repeats a held key as pairs of a release and a press. SDL takes a pair for a repeat, and drops
// it, only when the press has already arrived behind the release; on a busy machine the others came
// through as new presses, so a held key acted several times. Asked for it, X repeats a held key with
// presses alone, which SDL drops as presses of a key already down: a held key acts once.
void KeepHeldKeysToOnePress() {
  SDL_SysWMinfo info;
  if (!XWindowInfo(info)) return;
  if (info.info.x11.lock_func) info.info.x11.lock_func();
  XkbSetDetectableAutoRepeat(info.info.x11.display, True, nullptr);
  if (info.info.x11.unlock_func) info.info.x11.unlock_func();
}
}  // namespace

bool XWindowInfo(SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display;
}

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
  KeepHeldKeysToOnePress();
  return 0;
}
