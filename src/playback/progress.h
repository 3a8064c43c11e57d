// The progress bar's state: how far the current track has played, refreshed from the playback layer.
#pragma once
#include "player.h"

enum enumprogressmode {
  PROGRESS_REFRESH = 0,  // throttled: only every 21st call asks the layer
  PROGRESS_ERASE = 1,    // now, and the whole bar blackened
  PROGRESS_NOW = 2       // now
};

// What the bar shows since the last refresh TrackPos let through: the filled share and its colour,
// and whether the whole bar is blackened beneath it (a paused seek shows its place on an erased bar).
struct progressbar {
  float filled;
  int r, g, b;
  bool erased = false;
};
extern progressbar Bar;

// mode: an enumprogressmode. A refresh that goes through asks for the bar to be painted.
void TrackPos(player_t* player, int mode);
// Seeks to the share of the current track; the bar is erased first.
void SeekToShare(player_t* player, float percent);
// Seeks to a whole second of the current track (kept inside it); the bar is erased first. While
// paused, the bar then shows the new place at once.
void SeekToSecond(player_t* player, int second);
// Seeks made so far: whoever reports the position elsewhere learns of jumps by it.
extern unsigned int SeekCount;
