// The progress bar's state: how far the current track has played, refreshed from the player layer. The
// main loop refreshes it by the clock while a track plays.
#pragma once
#include "playback/playerdoor.h"

enum enumprogressmode {
  PROGRESS_ERASE = 1,  // the whole bar blackened
  PROGRESS_NOW = 2     // the position as it stands
};

// What the bar shows since the last refresh TrackPos let through: the filled share and its colour,
// and whether the whole bar is blackened beneath it (a paused seek shows its place on an erased bar).
struct progressbar {
  float filled;
  int r, g, b;
  bool erased = false;
};
extern progressbar Bar;

// Marks the position changed.
void TrackPos(playerstruct& player, enumprogressmode mode);
// Seeks to the share of the current track; the bar is erased first.
void SeekToShare(playerstruct& player, float percent);
// Seeks to a whole second of the current track (kept inside it); the bar is erased first. While
// paused, the bar then shows the new place at once.
void SeekToSecond(playerstruct& player, int second);
// Seeks made so far: whoever reports the position elsewhere learns of jumps by it.
extern unsigned int SeekCount;
