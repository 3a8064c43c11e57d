// What of the play state changed since the screens last looked, in the play state's own words; the
// screens turn them into the parts they paint. Main thread only.
#pragma once

enum enumplaychange {
  PLAYCHANGE_TRACK = 1,     // the current track, or the album it belongs to
  PLAYCHANGE_UNLOADED = 2,  // nothing is loaded any more: the album started had no tracks
  PLAYCHANGE_POSITION = 4,  // how far the track has played and in which status (the bar), or the bar erased
  PLAYCHANGE_VOLUME = 8,    // the level put on show, or its show ended
  PLAYCHANGE_STRIP = 16,    // the strip moved on to the album that plays next
  PLAYCHANGE_COVER = 32,    // the now-playing cover
  PLAYCHANGE_SLEEP = 64     // the sleep timer: set, cleared, or a minute less to go
};

// Adds what (enumplaychange bits) to the changes not yet taken.
void MarkPlayChanged(unsigned what);
// The changes marked since the last call; they are cleared.
unsigned TakePlayChanges();
