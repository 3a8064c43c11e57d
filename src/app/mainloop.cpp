#include "app/mainloop.h"

#include <chrono>

#include "app/actions.h"
#include "app/commands.h"
#include "app/ending.h"
#include "app/keys.h"
#include "app/mpris.h"
#include "gui/decodeahead.h"
#include "gui/imagecache.h"
#include "gui/redraw.h"
#include "playback/progress.h"
#include "playback/resumepoint.h"
#include "playback/sequencer.h"
#include "playback/volume.h"

namespace {
void HandleEvent(mainstruct& m) {
  switch (m.event.type) {
    case SDL_KEYDOWN:
      HandleKey(m, m.event.key.keysym.sym);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (m.event.button.button == SDL_BUTTON_LEFT) HandleClick(m, m.event.button.x, m.event.button.y);
      break;
    case SDL_QUIT:
      m.running = 0;
      break;
    default:
      break;
  }
}
}  // namespace

void MainLoopPass(mainstruct& m) {
  while (SDL_PollEvent(&m.event)) HandleEvent(m);
  if (EndRequested()) m.running = 0;
  // A cover drawn as its placeholder while the worker decoded it has come in.
  if (TakeArrivedCovers()) RequestRedraw(REDRAW_STRIP | REDRAW_NOWCOVER);
  // The pauses of the pass are spent waiting on the session bus: its requests are served as they come.
  MprisWait(m, 20);
  if (Playing == TRACKFINISHED) NextTrack(m.TrackList, m.player, m.CoverList, m.PlayList);
  enumPlayStatus now = Playing;
  if (now == PAUSED || now == STOPPED) {
    MprisWait(m, 20);
  } else if (activescreen == MAIN_SCREEN) {
    TrackPos(m.player, PROGRESS_REFRESH);
  }
  const auto clock = std::chrono::steady_clock::now();
  KeepResumePoint(m.TrackList, m.player, clock);
  ExpireVolumeShow(clock);
  Repaint(m);
  MprisPublish(m);
}

void MainLoop(mainstruct& m) {
  while (m.running) MainLoopPass(m);
}

int ExitSequence(mainstruct& m) {
  SavePlaceAndEndPlayer(m);
  SDL_ShowCursor(SDL_ENABLE);
  StopDecodeAhead();
  ClearImageCache();
  SDL_Quit();
  return 0;
}
