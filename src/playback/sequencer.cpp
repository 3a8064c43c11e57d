// What plays: albums and tracks. The screens show it; this only changes the state and asks for a redraw.
#include "playback/sequencer.h"

#include <algorithm>
#include <chrono>

#include "gui/redraw.h"
#include "host/log.h"
#include "library/covers.h"
#include "library/strip.h"
#include "library/tracks.h"
#include "playback/bridge.h"
#include "playback/replaygain.h"
#include "playback/state.h"

namespace {

// A library whose tracks all fail to play gets each of them reported finished at once, and the album
// ends would then follow each other at full speed for ever. So every album end that the library brings
// about is checked: it is silent when no track of that album played for a second or more. After three
// silent album ends in a row playback stops. The user's own choices (an album picked, the next button)
// start the count afresh.
using Clock = std::chrono::steady_clock;
const Clock::duration HeardAfter = std::chrono::seconds(1);
const int MaxSilentAlbumEnds = 3;
Clock::time_point trackStarted;
bool albumHeard = false;
int silentAlbumEnds = 0;

void StartAlbumWatch() {
  albumHeard = false;
  trackStarted = Clock::now();
}

// The current track is being left: did it play long enough to count as heard?
void LeaveTrack() {
  if (Clock::now() - trackStarted >= HeardAfter) albumHeard = true;
}

// Counts an album end; false when playback must not move on.
bool CountAlbumEnd(bool byLibrary) {
  LeaveTrack();
  if (!byLibrary || albumHeard) {
    silentAlbumEnds = 0;
    return true;
  }
  return ++silentAlbumEnds < MaxSilentAlbumEnds;
}

bool HasTrack(const std::vector<trackstruct>& TrackList, int index) {
  return index >= 0 && index < static_cast<int>(TrackList.size());
}

// A folder without tracks: nothing of the previous album keeps playing or stays on show.
void StopEmptyAlbum(player_t* player, const std::string& AlbumPath) {
  Playing = STOPPED;
  TrackNum = 0;
  player_playback_stop(player);
  Log("PlayAlbum: No tracks to play in ", AlbumPath);
  RequestRedraw(REDRAW_INFOCLEAR);
}

// The resumed track starts at the remembered second; one the track does not reach plays it from its start.
void SeekIntoResumedTrack(const trackstruct& track, player_t* player, int seconds) {
  if (seconds <= 0) return;
  if (track.length > 0 && seconds >= track.length) {
    Log("PlayAlbum: Resume position ", seconds, " s is beyond the track's ", track.length, " s, playing it from its start");
    return;
  }
  Log("PlayAlbum: Resuming track at ", seconds, " s");
  player_playback_seek(player, seconds, PLAYER_PB_SEEK_ABSOLUTE);
}

void LoadAndPlayAlbum(std::vector<trackstruct>& TrackList, const std::string& AlbumPath, int albumselected,
                      player_t* player, bool resume) {
  // A stub holds no album: the old album, if any, plays on and keeps its place.
  if (IsStub(AlbumPath)) {
    Log("PlayAlbum: AlbumPlaying=", static_cast<unsigned int>(albumselected), " | AlbumPath=", AlbumPath);
    Log("PlayAlbum: Ignoring 'Stub' Album");
    return;
  }
  if (!resume) Playing = STOPPED;
  const int resumeseconds = resume ? ResumeSeconds : 0;
  ResumeSeconds = 0;
  AlbumPlaying = static_cast<unsigned int>(albumselected);
  Log("PlayAlbum: AlbumPlaying=", AlbumPlaying, " | AlbumPath=", AlbumPath);
  LoadTracks(TrackList, AlbumPath);
  StartAlbumWatch();
  if (TrackList.empty()) {
    StopEmptyAlbum(player, AlbumPath);
    return;
  }
  if (resume && HasTrack(TrackList, TrackNum)) {
    Log("PlayAlbum: Resuming album from ", TrackNum);
    PlayTrack(TrackList, player);
    SeekIntoResumedTrack(TrackList[TrackNum], player, resumeseconds);
    return;
  }
  // A resume point the album no longer has (it lost tracks, or another album is centred) starts it over.
  if (resume) Log("PlayAlbum: No track ", TrackNum, " in this album");
  TrackNum = 0;
  Log("PlayAlbum: Playing album from start");
  PlayTrack(TrackList, player);
}

// Playback ends at an album end that cannot move on; the last track stays the current one.
void StopAtAlbumEnd(const std::vector<trackstruct>& TrackList, player_t* player, const char* reason) {
  Playing = STOPPED;
  TrackNum = std::max(0, static_cast<int>(TrackList.size()) - 1);
  silentAlbumEnds = 0;
  player_playback_stop(player);
  Log("NextTrack: ", reason);
}

// With a back end that plays ahead, the album's track after the current one is handed over to follow
// it without a gap, at its own gain. MPlayer plays one track at a time: nothing is queued.
void QueueFollowingTrack(const std::vector<trackstruct>& TrackList, player_t* player) {
  if (player_get_type(player) != PLAYER_TYPE_MPV || !HasTrack(TrackList, TrackNum + 1)) return;
  const trackstruct& following = TrackList[TrackNum + 1];
  player_set_gain(player, PlayGain(following.loudness, ReplayGainMode));
  queue_track(player, following.path);
}

// The current track's details on show.
void ShowTrack(const trackstruct& current) {
  RequestRedraw(REDRAW_NOWPLAYING);
  TrackLength = static_cast<float>(current.length);
  Log("Set TrackLength: ", TrackLength);
}

// The strip moves on by one album from the centred one (wrapping to the first); its centre becomes the
// now-playing cover.
const char* MoveStripOn() {
  const char* label = "Next Album Selected:";
  if (!StepStrip(1)) {
    CentreStripAt(1);
    label = "First Album Selected:";
  }
  LoadCoverList(CoverSlots, DirList, static_cast<int>(AlbumSelected));
  NowPlayingCover = CoverSlots[3].picture;
  RequestRedraw(REDRAW_STRIP | REDRAW_NOWCOVER);
  return label;
}

}  // namespace

void PlayAlbum(std::vector<trackstruct>& TrackList, std::string AlbumPath, int albumselected, player_t* player,
               bool resume) {
  silentAlbumEnds = 0;
  LoadAndPlayAlbum(TrackList, AlbumPath, albumselected, player, resume);
}

void PlayAlbumAt(std::vector<trackstruct>& TrackList, int position, player_t* player, bool resume) {
  PlayAlbum(TrackList, AlbumAt(position), position, player, resume);
}

void PlayTrack(std::vector<trackstruct>& TrackList, player_t* player) {
  if (!HasTrack(TrackList, TrackNum)) {
    Log("PlayTrack: No track ", TrackNum, " in the track list");
    return;
  }
  const trackstruct& current = TrackList[TrackNum];
  if (Playing != PLAYING) {
    LeaveTrack();
    player_set_gain(player, PlayGain(current.loudness, ReplayGainMode));
    load_track(player, current.path);
    Playing = PLAYING;  // before the start: a track that ends at once keeps its TRACKFINISHED
    player_playback_start(player);
    trackStarted = Clock::now();
    QueueFollowingTrack(TrackList, player);
  }
  ShowTrack(current);
}

void TrackMovedOn(std::vector<trackstruct>& TrackList, player_t* player) {
  const int moves = TracksMovedOn.exchange(0);
  if (moves <= 0 || !HasTrack(TrackList, TrackNum + moves)) return;
  LeaveTrack();
  TrackNum += moves;
  trackStarted = Clock::now();
  Log("NextTrack: Moved on to ", TrackNum);
  ShowTrack(TrackList[TrackNum]);
  QueueFollowingTrack(TrackList, player);
}

// The button lists are the screens' to update from the strip when they paint.
void NextTrack(std::vector<trackstruct>& TrackList, player_t* player, std::vector<buttonstruct>&,
               std::vector<buttonstruct>&) {
  const bool byLibrary = Playing == TRACKFINISHED;
  Playing = STOPPED;
  ++TrackNum;
  if (TrackNum <= static_cast<int>(TrackList.size()) - 1) {
    PlayTrack(TrackList, player);
    return;
  }
  Log("Album Finished Playing");
  if (!IsAlbumPosition(1)) {
    StopAtAlbumEnd(TrackList, player, "No album to move on to");
    return;
  }
  if (!CountAlbumEnd(byLibrary)) {
    StopAtAlbumEnd(TrackList, player, "No track has played in the last 3 albums, stopping");
    return;
  }
  const char* label = MoveStripOn();
  Log(label, AlbumSelected);
  LoadAndPlayAlbum(TrackList, AlbumAt(AlbumSelected), static_cast<int>(AlbumSelected), player, false);
}

void PreviousTrack(std::vector<trackstruct>& TrackList, player_t* player) {
  // Before the first track: it plays on with its status as it was, and the album carries on from there.
  if (TrackNum <= 0) {
    TrackNum = 0;
    Log("Album Finished Playing");
    return;
  }
  Playing = STOPPED;
  --TrackNum;
  PlayTrack(TrackList, player);
}

// The digit picks a track in the current decade of the track numbers (0 counts as 10); a digit at or
// below the current number goes to the next decade, and a request beyond the album falls back to the
// digit's own track in the first decade. A digit naming no track of the album is ignored.
void JumpToTrack(std::vector<trackstruct>& TrackList, player_t* player, int TrackReq) {
  const int trackcount = static_cast<int>(TrackList.size()) - 1;
  Log("TrackCount: ", trackcount);
  if (TrackReq == 0) TrackReq = 10;
  const int FirstDecadeReq = TrackReq;
  Log("TrackReq: ", TrackReq);
  Log("TrackNum: ", TrackNum + 1);
  Log("TrackNum/10: ", TrackNum / 10);
  TrackReq += (TrackNum + 1) / 10 * 10;
  if (TrackNum + 1 >= TrackReq) TrackReq += 10;
  Log("ActualReq: ", TrackReq);
  if (TrackReq - 1 > trackcount) TrackReq = FirstDecadeReq;
  if (!HasTrack(TrackList, TrackReq - 1)) {
    Log("JumpToTrack: No track ", TrackReq, " in this album");
    return;
  }
  Playing = STOPPED;
  TrackNum = TrackReq - 1;
  Log("PlayTrack: ", TrackNum);
  PlayTrack(TrackList, player);
}
