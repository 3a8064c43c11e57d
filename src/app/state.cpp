#include "app/state.h"

TTF_Font* font = nullptr;
SDL_Surface* screen = nullptr;
SDL_Surface* icon = nullptr;
SDL_Surface* backgnd = nullptr;
SDL_Surface* backgnd2 = nullptr;

std::vector<std::string> DirList;
int AlbumCount = 0;
unsigned int listsize = 0;
unsigned int AlbumSelected = 1;
unsigned int AlbumPlaying = 0;
std::atomic<enumPlayStatus> Playing{STOPPED};
int TrackNum = 0;
int timeposdelay = 0;
int activescreen = 0;
float TrackLength = 0;
unsigned int TrackPosition = 0;
std::string confprefix;
std::string cmdresult;
int browserflag = 0;

void ResetGlobalState() {
  DirList.clear();
  AlbumCount = 0;
  listsize = 0;
  AlbumSelected = 1;
  AlbumPlaying = 0;
  Playing = STOPPED;
  TrackNum = 0;
  timeposdelay = 0;
  activescreen = 0;
  TrackLength = 0;
  TrackPosition = 0;
  confprefix.clear();
  cmdresult.clear();
  browserflag = 0;
}
