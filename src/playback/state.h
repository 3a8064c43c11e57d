// The play state: what the user hears, owned by the sequencer. No drawing here.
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

// The data shared with the playback thread: the play state, and the tracks the
// player moved on to by itself (a back end that plays ahead), not shown yet.
extern std::atomic<enumPlayStatus> Playing;
extern std::atomic<int> TracksMovedOn;
extern int TrackNum;
extern float TrackLength;
extern unsigned int TrackPosition;
extern unsigned int AlbumPlaying;
// Whole seconds into the resumed track where it starts; PlayAlbum takes it (and sets it back to 0).
extern int ResumeSeconds;
extern int timeposdelay;
// The picture the now-playing button shows: the strip slot's picture of the album started last.
extern std::string NowPlayingCover;  // empty until an album starts from the strip
