/*
 * Loads the font anew for each text, as sizes differ, and flips once at the end.
 */
#include "app/fatal.h"

#include <SDL.h>

#include "gui/draw.h"
#include "gui/draw.h"

void ShowFatalScreen(const std::vector<fataltextstruct>& texts) {
  for (const fataltextstruct& t : texts) {
    LoadFont(t.size);
    DrawText(screen, t.text, t.x, t.y, 250, 250, 250);
  }
  SDL_Flip(screen);
  SDL_Delay(10000);
}
