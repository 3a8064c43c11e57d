// A counting SDL_Flip for the tests that check how often the display is updated.
// This object is linked only into test programs that call FlipCount or
// ResetFlipCount; there its SDL_Flip takes the place of SDL's and forwards to it.
#include <dlfcn.h>

#include "testsupport.h"

namespace {
int flips = 0;
}

extern "C" int SDL_Flip(SDL_Surface* surface) {
  ++flips;
  using FlipFunction = int (*)(SDL_Surface*);
  static FlipFunction sdlflip = reinterpret_cast<FlipFunction>(dlsym(RTLD_NEXT, "SDL_Flip"));
  return sdlflip ? sdlflip(surface) : 0;
}

int FlipCount() { return flips; }
void ResetFlipCount() { flips = 0; }
