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
#include "player.h"
#include "playback/state.h"
#include "screens/layout.h"

// What main owns for the whole run and hands to the handlers by reference.
struct mainstruct {
  player_t* player = nullptr;
  player_type_t type = PLAYER_TYPE_MPLAYER;
  player_ao_t ao = PLAYER_AO_AUTO;
  player_vo_t vo = PLAYER_VO_NULL;
  player_verbosity_level_t verbosity = PLAYER_MSG_WARNING;
  std::vector<trackstruct> TrackList;
  std::vector<buttonstruct> CoverList, ButtonList, NavList, PlayList, ProgressList, CheckboxList;
  std::string MusicDir;
  std::string TouchScreen;
  std::string aotext;
  std::string preaudio;
  player_type_t preplayer = PLAYER_TYPE_MPLAYER;
  int running = 1;
  SDL_Event event{};
};

// Puts every global back to its value at program start (for tests).
void ResetGlobalState();
