// Painting of the main screen, the help screen and the credits.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "gui/buttons.h"
#include "library/tracks.h"

// A text colour of the screens.
struct Colour {
  Uint8 r, g, b;
};

// The sound output whose box the help screen ticks ("default", "digital", "bluetooth"): the output in
// use when the screen opens, then the one last chosen. Empty: the settings file's choice.
extern std::string TickedOutput;
// The same for the player ("mplayer", "mpv"): the one that plays when the screen opens (MPlayer when
// libmpv could not start), then the one last chosen. Empty: the settings file's choice.
extern std::string TickedPlayer;

void DrawScreen(int ScreenNum, std::vector<buttonstruct>& CheckboxList, std::vector<buttonstruct>& PlayList,
                std::vector<buttonstruct>& ButtonList, std::vector<buttonstruct>& NavList);
void DrawHelp();
void DrawCredits(int basex, int basey);
void ClearInfoArea();
void SetArrows(std::vector<buttonstruct>& buttonlist, int current, int listsize);
void SetCheckBoxes(std::vector<buttonstruct>& CheckBoxList);
// Paints on the main screen, in one pass ending in one flip, what commands and the sequencer asked for
// since the last paint. The cover buttons, the now-playing button and the arrows always follow the
// strip's state; while the help screen shows, nothing is painted (the main screen is painted whole when
// it returns).
void PaintChanges(const std::vector<trackstruct>& TrackList, std::vector<buttonstruct>& CoverList,
                  std::vector<buttonstruct>& NavList, std::vector<buttonstruct>& PlayList);
