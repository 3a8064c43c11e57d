// Painting of the main screen and the credits; DrawScreen paints either screen (the help screen's
// own painting: screens/helpscreen.h).
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "gui/buttons.h"
#include "library/tracks.h"
#include "screens/layout.h"

// A text colour of the screens.
struct Colour {
  Uint8 r, g, b;
};

// Shared by the screens' painting: text in a colour, a picture loaded into one of the drawing
// globals (releasing the one it held), a picture drawn whole.
void Write(const char* text, int x, int y, const Colour& c);
void ReplacePicture(SDL_Surface*& slot, const char* file);
void DrawWhole(SDL_Surface* pic, int x, int y);

void DrawScreen(enumscreen ScreenNum, std::vector<buttonstruct>& CheckboxList, std::vector<buttonstruct>& PlayList,
                std::vector<buttonstruct>& ButtonList, std::vector<buttonstruct>& NavList);
void DrawCredits(int basex, int basey);
void ClearInfoArea();
void SetArrows(std::vector<buttonstruct>& buttonlist, int current, int listsize);
// Paints on the main screen, in one pass ending in one flip, what commands and the sequencer asked for
// since the last paint. The cover buttons, the now-playing button and the arrows always follow the
// strip's state; while the help screen shows, nothing is painted (the main screen is painted whole when
// it returns).
void PaintChanges(const std::vector<trackstruct>& TrackList, std::vector<buttonstruct>& CoverList,
                  std::vector<buttonstruct>& NavList, std::vector<buttonstruct>& PlayList);
