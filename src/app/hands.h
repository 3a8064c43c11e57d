// The strip and the track list under the hand: the wheel, a press that drags or flicks the strip or
// scrolls the track list, a tap on a track line, and Left or Right held down. A press that does not
// move (a few pixels of wobble allowed) stays the click it always was.
#pragma once

#include <SDL.h>

#include <chrono>

#include "app/state.h"

using HandsClock = std::chrono::steady_clock;

// A left press on the main screen: true when it may be the start of a drag (on the strip, on the
// track list), which then waits for its release; false for a click to act on at once.
bool PointerPressed(mainstruct& m, int x, int y, HandsClock::time_point now);
void PointerMoved(mainstruct& m, int x, int y, HandsClock::time_point now);
// The end of a press PointerPressed took: the click it was, or where a drag lets the strip go.
void PointerReleased(mainstruct& m, int x, int y, HandsClock::time_point now);
// A wheel notch (SDL's buttons 4 and 6 back, 5 and 7 on) at (x, y).
void WheelTurned(mainstruct& m, int button, int x, int y);

// Left or Right went down (and stepped once): held, they move the strip on by themselves.
void StripKeyDown(SDLKey key, HandsClock::time_point now);
// Any key went up, or the window lost the keyboard (SDLK_UNKNOWN).
void KeyReleased(SDLKey key);
// A key, or a wheel notch, moves the strip: a strip gliding comes to rest on its nearest album first.
void StopStripMotion();

// The held key's steps and the glide's frame that are due by now.
void AdvanceHands(mainstruct& m, HandsClock::time_point now);
// Milliseconds until AdvanceHands has something to do; -1 while the strip rests.
int MsUntilHandsDue(HandsClock::time_point now);
// Repaint, with a line for each frame of the strip in motion ("Strip frame: " with the milliseconds
// painting took, the milliseconds of processor time it took, the pointer's x and the strip's
// position) when ONDREL_FRAME_LOG is set: the benchmark's measure.
void RepaintHands(mainstruct& m);
