/*
 * Holds the play state's variables with their start values and one function that puts them back,
 * along with what the other playback modules keep; a variable added here needs its line there too.
 */
#include "playback/state.h"

#include "playback/changes.h"
#include "playback/playerdoor.h"
#include "playback/places.h"
#include "playback/progress.h"
#include "playback/resumepoint.h"
#include "playback/scrobble.h"
#include "playback/sleeptimer.h"
#include "playback/shuffle.h"
#include "playback/volume.h"

std::atomic<enumPlayStatus> Playing{STOPPED};
int TrackNum = 0;
float TrackLength = 0;
unsigned int TrackPosition = 0;
unsigned int AlbumPlaying = 0;
int ResumeSeconds = 0;
std::string NowPlayingCover;
unsigned int TrackStarts = 0;
unsigned int AlbumEnds = 0;

void ResetPlayState() {
  AlbumPlaying = 0;
  Playing = STOPPED;
  TrackNum = 0;
  ResumeSeconds = 0;
  Volume = 100;
  ResetResumeKeeping();
  ResetSleepTimer();
  ResetScrobbleLog();
  ResetAlbumPlaces();
  ResetShuffleDeck();
  TrackLength = 0;
  TrackPosition = 0;
  NowPlayingCover.clear();
  TrackStarts = 0;
  AlbumEnds = 0;
  Bar = progressbar{0, 0, 0, 0};
  // Both results are dropped: what still waits would otherwise be taken for news of the fresh
  // state.
  TakePlayerEvents();
  TakePlayChanges();
}
