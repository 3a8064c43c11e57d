#include "app/state.h"

#include "app/helpscreen.h"
#include "gui/redraw.h"
#include "host/settings.h"
#include "playback/progress.h"
#include "playback/resumepoint.h"
#include "playback/volume.h"
#include "screens/paint.h"

void ResetGlobalState() {
  DirList.clear();
  AlbumCount = 0;
  listsize = 0;
  AlbumSelected = 1;
  AlbumPlaying = 0;
  Playing = STOPPED;
  TracksMovedOn = 0;
  TrackNum = 0;
  ResumeSeconds = 0;
  Volume = 100;
  ResetResumeKeeping();
  timeposdelay = 0;
  activescreen = MAIN_SCREEN;
  TrackLength = 0;
  TrackPosition = 0;
  NowPlayingCover.clear();
  CoverSlots.clear();
  confprefix.clear();
  cmdresult.clear();
  settings = settingsstruct();
  TickedOutput.clear();
  TickedPlayer.clear();
  Bar = progressbar{0, 0, 0, 0};
  TakeRedraws();
}
