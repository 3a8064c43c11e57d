#include "app/mainloop.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/clicks.h"
#include "app/commands.h"
#include "app/ending.h"
#include "app/hands.h"
#include "app/keys.h"
#include "app/librarykeeper.h"
#include "app/mpris.h"
#include "app/waiting.h"
#include "gui/imagecache.h"
#include "gui/redraw.h"
#include "library/decodeahead.h"
#include "playback/places.h"
#include "playback/progress.h"
#include "playback/resumepoint.h"
#include "playback/scrobble.h"
#include "playback/sequencer.h"
#include "playback/sleeptimer.h"
#include "playback/shuffle.h"
#include "playback/volume.h"

namespace {

using Clock = std::chrono::steady_clock;
// How often the bar is refreshed while a track plays: its position is shown in whole seconds.
const Clock::duration BarEvery = std::chrono::milliseconds(400);
Clock::time_point barDue;

// A left press on the strip or the track list waits for its release (it may become a drag); other
// presses are clicks at once. The wheel's notches arrive as presses of buttons 4 to 7.
void HandleButton(mainstruct& m, const SDL_MouseButtonEvent& b) {
  if (b.button == SDL_BUTTON_LEFT) {
    if (!PointerPressed(m, b.x, b.y, Clock::now())) HandleClick(m, b.x, b.y);
  } else if (b.button >= SDL_BUTTON_WHEELUP && b.button <= SDL_BUTTON_WHEELDOWN + 2) {
    WheelTurned(m, b.button, b.x, b.y);
  }
}

void HandleEvent(mainstruct& m) {
  switch (m.event.type) {
    case SDL_KEYDOWN:
      StopStripMotion();
      HandleKey(m, m.event.key.keysym.sym);
      StripKeyDown(m.event.key.keysym.sym, Clock::now());
      break;
    case SDL_KEYUP:
      KeyReleased(m.event.key.keysym.sym);
      break;
    case SDL_ACTIVEEVENT:
      if ((m.event.active.state & SDL_APPINPUTFOCUS) && !m.event.active.gain) KeyReleased(SDLK_UNKNOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
      HandleButton(m, m.event.button);
      break;
    case SDL_MOUSEBUTTONUP:
      if (m.event.button.button == SDL_BUTTON_LEFT) PointerReleased(m, m.event.button.x, m.event.button.y, Clock::now());
      break;
    case SDL_MOUSEMOTION:
      PointerMoved(m, m.event.motion.x, m.event.motion.y, Clock::now());
      break;
    case SDL_QUIT:
      m.running = 0;
      break;
    default:
      break;
  }
}

// The progress bar moves while a track plays on the main screen: it is refreshed by the clock.
bool BarMoves() {
  const enumPlayStatus now = Playing;
  return now != PAUSED && now != STOPPED && activescreen == MAIN_SCREEN;
}

void RefreshBarWhenDue(mainstruct& m) {
  if (!BarMoves()) return;
  const Clock::time_point now = Clock::now();
  if (now < barDue) return;
  TrackPos(m.player, PROGRESS_NOW);
  barDue = now + BarEvery;
}

// Whole milliseconds from now to `due`, rounded up, at least 0.
int MsUntil(Clock::time_point due, Clock::time_point now) {
  return static_cast<int>(std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
}

// The shorter of two limits, -1 standing for none.
int Shorter(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

// How long the loop may sleep before something is due by the clock: the bar while it moves, the
// resume point's next keeping, the album places' and the shuffle deck's, the end of the volume's show, the
// next look at where a file of several tracks has played to, the sleep timer's next step (the clock's
// epoch: nothing due).
// -1: no limit.
int MsUntilNextDue() {
  const Clock::time_point now = Clock::now();
  int wait = BarMoves() ? MsUntil(barDue, now) : -1;
  for (Clock::time_point due : {NextResumeKeep(), NextAlbumPlacesDue(), NextShuffleDeckDue(), VolumeShowEnds(),
                                NextTrackInFileCheck(), SleepTimerDue()}) {
    if (due != Clock::time_point()) wait = Shorter(wait, MsUntil(due, now));
  }
  return Shorter(wait, MsUntilHandsDue(now));
}

const waitsource SessionBus{MprisFd, MprisEvents, MprisTimeout, MprisDispatch};

}  // namespace

// A pass handles what has come, then sleeps until something more comes (a key, a click, a playback
// event, a decoded cover, a request on the session bus, a signal) or something is due by the clock.
void MainLoopPass(mainstruct& m) {
  while (SDL_PollEvent(&m.event)) HandleEvent(m);
  if (EndRequested()) m.running = 0;
  // A cover drawn as its placeholder while the worker decoded it has come in.
  if (TakeArrivedCovers()) RequestRedraw(REDRAW_STRIP | REDRAW_NOWCOVER);
  TakeLibraryChanges();
  ActOnPlayerEvents(m.TrackList, m.player);
  if (Playing == TRACKFINISHED) NextTrack(m.TrackList, m.player, m.CoverList, m.PlayList);
  RefreshBarWhenDue(m);
  const auto clock = Clock::now();
  TickSleepTimer(m.TrackList, m.player, clock);  // before the keeping: a pause it makes is kept at once
  FollowPlayedTracks(m.TrackList, clock, std::time(nullptr));
  KeepResumePoint(m.TrackList, m.player, clock);
  KeepAlbumPlaces(m.TrackList, m.player, clock);
  KeepShuffleDeck(clock);
  ExpireVolumeShow(clock);
  AdvanceHands(m, clock);
  RepaintHands(m);
  MprisPublish(m);
  if (m.running) WaitForWork(m, MsUntilNextDue());
}

void MainLoop(mainstruct& m) {
  AddWaitSource(SessionBus);
  while (m.running) MainLoopPass(m);
  RemoveWaitSources();
}

int ExitSequence(mainstruct& m) {
  SavePlaceAndEndPlayer(m);
  StopLibraryKeeper();
  SDL_ShowCursor(SDL_ENABLE);
  StopDecodeAhead();
  ClearImageCache();
  SDL_Quit();
  return 0;
}
