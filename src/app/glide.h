// The motion of the strip pushed by hand, in albums: a held key's pace, and the glide after a flick
// that slows down and comes to rest on an album. No state of the program here: the callers keep it.
#pragma once

// How long Left or Right must be held before the strip moves by itself, and how its pace rises.
constexpr double HeldKeyDelay = 0.4;   // seconds
constexpr double HeldKeyFirstRate = 8;  // albums a second when it begins
constexpr double HeldKeyTopRate = 40;   // reached this many seconds later:
constexpr double HeldKeyRampTime = 2;

// Albums a second a key held for `seconds` moves the strip at (0 before the delay).
double HeldKeyRate(double seconds);

// The strip let go at `position` moving `velocity` albums a second: it carries on, slowing down, and
// comes to rest on an album within first ... last. A slow release goes to the nearest album.
struct glide {
  double position = 0;
  double velocity = 0;
  double first = 1, last = 1;
  bool moving = false;
  bool settling = false;  // on the way to `target` at a steady pace
  double target = 0;
};
glide StartGlide(double position, double velocity, double first, double last);
// Moves the glide on by `seconds`; false once it has come to rest (its position is then an album).
bool AdvanceGlide(glide& g, double seconds);
