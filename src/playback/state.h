// The play state: what the user hears, owned by the sequencer. No drawing here.
#pragma once

#include <atomic>

enum enumPlayStatus {
  STOPPED = 0,
  TRACKFINISHED = 1,
  PLAYING = 2,
  PAUSED = 3,
  RESUMEPENDING = 4
};

// The one datum shared with the playback thread.
extern std::atomic<enumPlayStatus> Playing;
extern int TrackNum;
extern float TrackLength;
extern unsigned int TrackPosition;
extern unsigned int AlbumPlaying;
extern int timeposdelay;
