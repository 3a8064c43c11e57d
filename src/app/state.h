// The program's shared records: what main owns for the whole run, and every layer's own state.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "gui/buttons.h"
#include "gui/draw.h"
#include "host/probes.h"
#include "host/settings.h"
#include "library/strip.h"
#include "library/tracks.h"
#include "playback/playerdoor.h"
#include "playback/state.h"
#include "screens/layout.h"

// What main owns for the whole run and hands to the handlers by reference.
struct mainstruct {
  playerstruct player;  // the player's handle and the settings it was started with (type, ao, aotext, ...)
  std::vector<trackstruct> TrackList;
  std::vector<buttonstruct> CoverList, ButtonList, NavList, PlayList, ProgressList, CheckboxList;
  std::string MusicDir;
  std::string TouchScreen;
  std::string preaudio;
  player_type_t preplayer = PLAYER_TYPE_MPLAYER;
  int running = 1;
  SDL_Event event{};
};

// Puts every global back to its value at program start (for tests).
void ResetGlobalState();
