// The program's shared records and global state.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <atomic>
#include <string>
#include <vector>

#include "gui/buttons.h"
#include "player.h"

// One track of the album that is loaded.
struct trackstruct {
  std::string path;    // album folder + "/" + file name
  std::string title;
  std::string artist;
  std::string album;
  int track;           // track number tag, 0 when absent
  int length;          // whole seconds

  trackstruct(std::string P, std::string T, std::string A, std::string AL, int TR, int L)
      : path(std::move(P)), title(std::move(T)), artist(std::move(A)), album(std::move(AL)),
        track(TR), length(L) {}
};

enum enumPlayStatus {
  STOPPED = 0,
  TRACKFINISHED = 1,
  PLAYING = 2,
  PAUSED = 3,
  RESUMEPENDING = 4
};

const int SCREEN_WIDTH = 800;
const int SCREEN_HEIGHT = 458;
const int BarLeft = 90;
const int BarWidth = 630;
const int ProgressY = 434;
const std::string version = "0.31";

// The project's home page, shown in the credits and on the help screen and opened by the browser button.
const std::string ProjectWebPage = "https://ondrel.org";

extern TTF_Font* font;
extern SDL_Surface* screen;
extern SDL_Surface* icon;
extern SDL_Surface* backgnd;
extern SDL_Surface* backgnd2;

// Album folders in scan order with three "stub" entries at each end:
// the strip position AlbumSelected centres DirList[AlbumSelected + 2].
extern std::vector<std::string> DirList;
extern int AlbumCount;
extern unsigned int listsize;
extern unsigned int AlbumSelected;
extern unsigned int AlbumPlaying;
// The one datum shared with the playback thread.
extern std::atomic<enumPlayStatus> Playing;
extern int TrackNum;
extern int timeposdelay;
extern int activescreen;
extern float TrackLength;
extern unsigned int TrackPosition;
extern std::string confprefix;
extern std::string cmdresult;
extern int browserflag;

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
  int running = 1;
  SDL_Event event{};
};

// Puts every global back to its value at program start (for tests).
void ResetGlobalState();
