// What the screens must paint again: commands and the sequencer change state and ask for the
// parts it shows; the main loop paints them all at once, in one flip.
#pragma once

enum enumredraw {
  REDRAW_STRIP = 1,       // the strip band: covers and arrows
  REDRAW_NOWCOVER = 2,    // the now-playing cover
  REDRAW_NOWPLAYING = 4,  // artist, album and the block of tracks
  REDRAW_INFOCLEAR = 8,   // the information area and the bar blanked
  REDRAW_BAR = 16,        // the progress bar
  REDRAW_SLEEP = 32,      // the sleep timer's label beside the bar
  REDRAW_MODES = 64       // the modes shown on the main screen (album shuffle)
};

void RequestRedraw(unsigned what);
// The parts asked for since the last call; the request is cleared.
unsigned TakeRedraws();
