#include "app/hands.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "app/clicks.h"
#include "app/commands.h"
#include "app/glide.h"
#include "app/strip.h"
#include "gui/redraw.h"
#include "host/log.h"
#include "screens/nowplaying.h"

namespace {

using Seconds = std::chrono::duration<double>;

// How far a press may wobble and still be a click, in pixels either way.
const int Wobble = 8;
// A frame of the gliding strip, about the screen's refresh.
const HandsClock::duration FrameTime = std::chrono::milliseconds(16);
// The pointer's pace at release is measured over its last moves within this time; a pointer that
// stood still longer than `Resting` before the release lets the strip go without speed.
const HandsClock::duration PaceWindow = std::chrono::milliseconds(100);
const HandsClock::duration Resting = std::chrono::milliseconds(60);

enum presskind { PRESS_NONE, PRESS_STRIP, PRESS_LIST };

struct sample {
  HandsClock::time_point at;
  int x;
};

struct pressstate {
  presskind kind = PRESS_NONE;
  int x = 0, y = 0;         // where the press began
  bool moved = false;       // beyond the wobble: a drag, no longer a click
  bool stopped = false;     // it caught the strip gliding: a tap only stops it
  double from = 0;          // the strip's position when pressed
  int lines = 0;            // lines the list has been scrolled by this drag
  std::deque<sample> samples;
};

struct heldstate {
  SDLKey key = SDLK_UNKNOWN;
  int direction = 0;
  HandsClock::time_point since, next;
};

pressstate press;
heldstate held;
glide gliding;
HandsClock::time_point lastFrame;
int pointerX = 0;
bool framed = false;  // the strip was painted in motion (or came to rest) this pass

// Pixels the pointer moves for the strip to move one album: the distance between the centres of
// the centre cover and its neighbour, so that the centre cover follows the hand.
double AlbumPitch(const mainstruct& m) {
  if (m.CoverList.size() <= StripCentreSlot + 1) return 144;
  const SDL_Rect& c = m.CoverList[StripCentreSlot].rect;
  const SDL_Rect& n = m.CoverList[StripCentreSlot + 1].rect;
  return (n.x + n.w / 2) - (c.x + c.w / 2);
}

bool OnAny(const std::vector<buttonstruct>& list, int x, int y) {
  for (const buttonstruct& b : list) {
    if (CheckPointInRect(&b.rect, x, y)) return true;
  }
  return false;
}

// The band of the covers, not on the arrows or the window's buttons.
bool OnStrip(const mainstruct& m, int x, int y) {
  int bottom = 0;
  for (const buttonstruct& b : m.CoverList) bottom = std::max(bottom, b.rect.y + b.rect.h);
  return AlbumCount > 0 && y >= 0 && y <= bottom && !OnAny(m.NavList, x, y) && !OnAny(m.ButtonList, x, y);
}

// Where the pointer at (x, y) on the playing album's cover or the strip turns the strip.
bool TurnsStrip(const mainstruct& m, int x, int y) {
  return OnStrip(m, x, y) || OnAny(m.PlayList, x, y);
}

void Frame(HandsClock::time_point now) {
  lastFrame = now;
  framed = true;
}

double SecondsBetween(HandsClock::time_point a, HandsClock::time_point b) { return Seconds(b - a).count(); }

// The pointer's pace along the strip at release, in pixels a second.
double ReleasePace(HandsClock::time_point now) {
  if (press.samples.size() < 2 || now - press.samples.back().at > Resting) return 0;
  const sample& a = press.samples.front();
  const sample& b = press.samples.back();
  const double seconds = SecondsBetween(a.at, b.at);
  return seconds > 0 ? (b.x - a.x) / seconds : 0;
}

void LetGo(mainstruct& m, HandsClock::time_point now) {
  const double pace = -ReleasePace(now) / AlbumPitch(m);
  gliding = StartGlide(StripPosition(), pace, 1, AlbumCount);
  lastFrame = now;
}

void TapTrack(mainstruct& m) {
  const int track = TrackLineAt(press.x, press.y);
  if (track < 0) {
    HandleClick(m, press.x, press.y);
    return;
  }
  Log("action: TRACKCLICK: ", track);
  Perform(m, {COMMAND_PLAY_TRACK, track, FROM_CLICK});
}

void StepHeld(mainstruct& m) {
  if (held.direction < 0) {
    StepLeft(m);
  } else {
    StepRight(m);
  }
}

bool FrameLog() {
  static const bool on = std::getenv("ONDREL_FRAME_LOG") != nullptr;
  return on;
}

}  // namespace

bool PointerPressed(mainstruct& m, int x, int y, HandsClock::time_point now) {
  if (activescreen != MAIN_SCREEN || press.kind != PRESS_NONE) return false;
  const presskind kind = OnStrip(m, x, y) ? PRESS_STRIP : OnTrackList(x, y) ? PRESS_LIST : PRESS_NONE;
  if (kind == PRESS_NONE) return false;
  press = pressstate();
  press.kind = kind;
  press.x = x;
  press.y = y;
  press.samples.push_back({now, x});
  pointerX = x;
  if (kind == PRESS_STRIP) {
    press.stopped = gliding.moving || StripShift != 0;
    gliding.moving = false;
    press.from = StripPosition();
    HoldStrip(m);
  }
  return true;
}

void PointerMoved(mainstruct& m, int x, int y, HandsClock::time_point now) {
  if (press.kind == PRESS_NONE) return;
  pointerX = x;
  if (!press.moved && std::abs(x - press.x) <= Wobble && std::abs(y - press.y) <= Wobble) return;
  press.moved = true;
  press.samples.push_back({now, x});
  while (press.samples.size() > 2 && now - press.samples.front().at > PaceWindow) press.samples.pop_front();
  if (press.kind == PRESS_STRIP) {
    PushStripTo(m, press.from - (x - press.x) / AlbumPitch(m));
    Frame(now);
    return;
  }
  // Up shows the later tracks, as the list follows the hand.
  const int lines = (press.y - y) / TrackLineHeight;
  if (lines != press.lines && ScrollTrackList(m.TrackList, lines - press.lines)) RequestRedraw(REDRAW_NOWPLAYING);
  press.lines = lines;
}

void PointerReleased(mainstruct& m, int x, int y, HandsClock::time_point now) {
  const pressstate was = press;
  PointerMoved(m, x, y, now);
  press.kind = PRESS_NONE;
  if (was.kind == PRESS_STRIP && (press.moved || press.stopped)) {
    LetGo(m, now);
  } else if (was.kind == PRESS_STRIP) {
    HandleClick(m, press.x, press.y);
  } else if (was.kind == PRESS_LIST && !press.moved) {
    TapTrack(m);
  }
}

void WheelTurned(mainstruct& m, int button, int x, int y) {
  if (activescreen != MAIN_SCREEN) return;
  const bool back = button == SDL_BUTTON_WHEELUP || button == 6;
  if (TurnsStrip(m, x, y)) {
    StopStripMotion();
    Perform(m, {back ? COMMAND_STRIP_LEFT : COMMAND_STRIP_RIGHT});
  } else if (OnTrackList(x, y) && ScrollTrackList(m.TrackList, back ? -1 : 1)) {
    RequestRedraw(REDRAW_NOWPLAYING);
  }
}

void StripKeyDown(SDLKey key, HandsClock::time_point now) {
  if (key != SDLK_LEFT && key != SDLK_RIGHT) return;
  held.key = key;
  held.direction = key == SDLK_LEFT ? -1 : 1;
  held.since = now;
  held.next = now + std::chrono::duration_cast<HandsClock::duration>(Seconds(HeldKeyDelay));
}

void KeyReleased(SDLKey key) {
  if (key == SDLK_UNKNOWN || key == held.key) held.key = SDLK_UNKNOWN;
}

void StopStripMotion() {
  const bool between = StripShift != 0;
  gliding.moving = false;
  if (between) {
    CentreStripAt(static_cast<long>(AlbumSelected));
    RequestRedraw(REDRAW_STRIP);
  }
}

void AdvanceHands(mainstruct& m, HandsClock::time_point now) {
  if (held.key != SDLK_UNKNOWN) {
    // A release the window never saw (the keyboard taken away) ends the hold as well.
    if (!SDL_GetKeyState(nullptr)[held.key]) held.key = SDLK_UNKNOWN;
    // At most a few steps in one pass: a slow pass is not made up for with a burst.
    for (int steps = 0; held.key != SDLK_UNKNOWN && now >= held.next && steps < 3; ++steps) {
      StepHeld(m);
      const double rate = HeldKeyRate(SecondsBetween(held.since, now));
      held.next += std::chrono::duration_cast<HandsClock::duration>(Seconds(1 / rate));
    }
    if (now > held.next + FrameTime) held.next = now;
  }
  if (gliding.moving && press.kind == PRESS_NONE && now >= lastFrame + FrameTime) {
    AdvanceGlide(gliding, SecondsBetween(lastFrame, now));
    PushStripTo(m, gliding.position);
    Frame(now);
  }
}

int MsUntilHandsDue(HandsClock::time_point now) {
  HandsClock::time_point due = HandsClock::time_point::max();
  if (held.key != SDLK_UNKNOWN) due = held.next;
  if (gliding.moving && press.kind == PRESS_NONE) due = std::min(due, lastFrame + FrameTime);
  if (due == HandsClock::time_point::max()) return -1;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
  return static_cast<int>(std::max<long long>(0, ms));
}

// The processor time this thread has taken, in milliseconds.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

void RepaintHands(mainstruct& m) {
  if (!framed || !FrameLog()) {
    framed = false;
    Repaint(m);
    return;
  }
  framed = false;
  const HandsClock::time_point start = HandsClock::now();
  const double cpu = ThreadMs();
  Repaint(m);
  const double ms = SecondsBetween(start, HandsClock::now()) * 1000;
  Log("Strip frame: ", ms, " ", ThreadMs() - cpu, " ", pointerX, " ", StripPosition());
}
