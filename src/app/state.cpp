#include "app/state.h"

#include "app/actions.h"

void ResetGlobalState() {
  DirList.clear();
  AlbumCount = 0;
  listsize = 0;
  AlbumSelected = 1;
  AlbumPlaying = 0;
  Playing = STOPPED;
  TrackNum = 0;
  timeposdelay = 0;
  activescreen = MAIN_SCREEN;
  TrackLength = 0;
  TrackPosition = 0;
  confprefix.clear();
  cmdresult.clear();
  browserflag = 0;
}
