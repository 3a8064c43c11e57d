// The play state: what the user hears. The sequencer is its only writer (and start-up's resume check
// through it); everyone else reads. No drawing here.
#pragma once

#include <atomic>
#include <string>

enum enumPlayStatus {
  STOPPED = 0,
  TRACKFINISHED = 1,
  PLAYING = 2,
  PAUSED = 3,
  RESUMEPENDING = 4,
  // The sound output went away under the track (a sound server that restarts, a headset that drops):
  // the player holds it where it stood and plays it on from there once the output is back.
  NOOUTPUT = 5
};

// Set by the sequencer alone, on the main thread; the player's events reach it through the player
// door's mailbox (TakePlayerEvents).
extern std::atomic<enumPlayStatus> Playing;
extern int TrackNum;
extern float TrackLength;
extern unsigned int TrackPosition;
extern unsigned int AlbumPlaying;
// Whole seconds into the resumed track where it starts; PlayAlbum takes it (and sets it back to 0).
extern int ResumeSeconds;
// The picture the now-playing button shows: the strip slot's picture of the album started last.
extern std::string NowPlayingCover;  // empty until an album starts from the strip
// Tracks started so far (a track played again from its start counts anew), and albums the player
// played through to their end by itself: whoever follows tracks and albums compares them.
extern unsigned int TrackStarts;
extern unsigned int AlbumEnds;

// Puts the play state, the level, the bar, the resume keeping, the album places and the shuffle deck
// back to their values at program start, and drops the player's events and the changes not yet taken (for tests).
void ResetPlayState();
