/*
 * Repaints the mode line from the background up: both background pictures go over its rectangle
 * first, so an earlier text is covered even when no mode is on and nothing new is written.
 */
#include "screens/modes.h"

#include "gui/draw.h"
#include "playback/shuffle.h"
#include "screens/paint.h"

namespace {
const Colour ModeColour{150, 150, 250};
// Below the now-playing cover, above the transport buttons.
const int ModesLeft = 15, ModesTop = 340, ModesWidth = 180, ModesHeight = 16;
}  // namespace

void DrawModes() {
  for (SDL_Surface* layer : {backgnd, backgnd2}) {
    if (layer) DrawImage(layer, ModesLeft, ModesTop, ModesWidth, ModesHeight, screen, ModesLeft, ModesTop, 255);
  }
  if (!ShufflingAlbums()) return;
  LoadFont(14);
  Write("Album shuffle", ModesLeft + 5, ModesTop, ModeColour);
}
