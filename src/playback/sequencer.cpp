// What plays: albums and tracks. The screens show it; this only changes the state and marks what changed.
#include "playback/sequencer.h"

#include <algorithm>
#include <chrono>

#include "host/log.h"
#include "library/covers.h"
#include "library/cuealbum.h"
#include "library/strip.h"
#include "library/tracks.h"
#include "playback/changes.h"
#include "playback/places.h"
#include "playback/progress.h"
#include "playback/replaygain.h"
#include "playback/shuffle.h"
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

// ---- tracks that share a file (a cue sheet's)

// What the player held when the current track was left for another of the album: its status and
// file. A move to another track of the same file is a seek in it, not a new load.
enumPlayStatus leftStatus = STOPPED;
std::string leftFile;

// The current track is left for another of the album.
void LeaveForAnotherTrack(const std::vector<trackstruct>& TrackList) {
  leftStatus = Playing;
  leftFile = HasTrack(TrackList, TrackNum) ? TrackList[TrackNum].path : "";
  Playing = STOPPED;
}

// The player still holds the file of the track left (playing, paused, or waiting for its output), and
// track is a stretch of that file.
bool HeldInFile(const trackstruct& track) {
  const bool held = leftStatus == PLAYING || leftStatus == PAUSED || leftStatus == NOOUTPUT;
  return held && track.cuesplit && track.path == leftFile;
}

// When to look next whether the file that plays has reached its next track.
Clock::time_point fileCheckDue;

// A folder without tracks: nothing of the previous album keeps playing or stays on show.
void StopEmptyAlbum(playerstruct& player, const std::string& AlbumPath) {
  Playing = STOPPED;
  TrackNum = 0;
  StopPlayer(player);
  Log("PlayAlbum: No tracks to play in ", AlbumPath);
  MarkPlayChanged(PLAYCHANGE_UNLOADED);
}

// The resumed track starts at the remembered second; one the track does not reach plays it from its start.
void SeekIntoResumedTrack(const trackstruct& track, playerstruct& player, int seconds) {
  if (seconds <= 0) return;
  if (track.length > 0 && seconds >= track.length) {
    Log("PlayAlbum: Resume position ", seconds, " s is beyond the track's ", track.length, " s, playing it from its start");
    return;
  }
  Log("PlayAlbum: Resuming track at ", seconds, " s");
  SeekPlayer(player, seconds);
}

// With albums starting where they were left, an album with a kept place is held to continue there
// (chosen, drawn or next in the strip); the album that played first keeps its own place.
bool HoldKeptPlace(const std::vector<trackstruct>& TrackList, playerstruct& player, const std::string& album) {
  if (!AlbumsStartWhereLeft()) return false;
  NoteAlbumPlace(TrackList, player);
  albumplacestruct place;
  if (!FindAlbumPlace(album, place)) return false;
  Log("PlayAlbum: Continuing where it was left: track ", place.track, " at ", place.second, " s");
  Playing = STOPPED;
  TrackNum = place.track;
  ResumeSeconds = place.second;
  return true;
}

void LoadAndPlayAlbum(std::vector<trackstruct>& TrackList, const std::string& AlbumPath, int albumselected,
                      playerstruct& player, bool resume) {
  // A stub holds no album: the old album, if any, plays on and keeps its place.
  if (IsStub(AlbumPath)) {
    Log("PlayAlbum: AlbumPlaying=", static_cast<unsigned int>(albumselected), " | AlbumPath=", AlbumPath);
    Log("PlayAlbum: Ignoring 'Stub' Album");
    return;
  }
  if (!resume) resume = HoldKeptPlace(TrackList, player, AlbumPath);
  if (!resume) Playing = STOPPED;
  leftStatus = STOPPED;  // another album, or the same one again: its file is loaded afresh
  AlbumDealt(AlbumPath);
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

// A track that plays waits for its sound output when the output goes away, and plays again once it is
// back; a paused, stopped or finished one stays as it is.
void FollowSoundOutput(playerstruct& player, player_event_t e) {
  if (e == PLAYER_EVENT_OUTPUT_LOST && Playing == PLAYING) {
    Playing = NOOUTPUT;
    Log("Playback: Sound output lost, waiting for it to come back");
  } else if (e == PLAYER_EVENT_OUTPUT_BACK && Playing == NOOUTPUT) {
    Playing = PLAYING;
    Log("Playback: Sound output back, playing on");
  } else {
    return;
  }
  TrackPos(player, PROGRESS_NOW);  // the bar in the colour of the new state at once
}

// Playback ends at an album end that cannot move on; the last track stays the current one.
void StopAtAlbumEnd(const std::vector<trackstruct>& TrackList, playerstruct& player, const char* reason) {
  Playing = STOPPED;
  TrackNum = std::max(0, static_cast<int>(TrackList.size()) - 1);
  silentAlbumEnds = 0;
  StopPlayer(player);
  Log("NextTrack: ", reason);
}

// With a back end that plays ahead, the album's track after the current one is handed over to follow
// it without a gap, at its own gain. MPlayer plays one track at a time: nothing is queued.
void QueueFollowingTrack(const std::vector<trackstruct>& TrackList, playerstruct& player) {
  // The next stretch of the same file follows by itself.
  if (!PlaysAhead(player) || !HasTrack(TrackList, TrackNum + 1) || InOneFile(TrackList, TrackNum, TrackNum + 1)) return;
  const trackstruct& following = TrackList[TrackNum + 1];
  QueueFile(player, following.path, PlayGain(following.loudness, ReplayGainMode));
}

// The current track's details on show; its position counts from its start in its file. Every change
// of the current track passes here: a load, a move within a file of several tracks, and a move the
// player or the file made by itself.
void ShowTrack(const trackstruct& current, playerstruct& player) {
  MarkPlayChanged(PLAYCHANGE_TRACK);
  PlaceTrackInFile(player, current.cuesplit ? current.startms : 0);
  // A player may answer the place before a seek for a moment after it: the first look waits a little.
  fileCheckDue = Clock::now() + std::chrono::milliseconds(250);
  TrackLength = current.cuesplit ? static_cast<float>(current.lengthms) / 1000 : static_cast<float>(current.length);
  Log("Set TrackLength: ", TrackLength);
}

// The strip moves on to the album that plays next: the one drawn when albums are shuffled, else the
// next from the centred one (wrapping to the first). Its centre becomes the now-playing cover.
const char* MoveStripOn() {
  const char* label = "Next Album Selected:";
  if (ShufflingAlbums()) {
    CentreStripAt(DrawAlbum(static_cast<long>(AlbumPlaying)));
    label = "Drawn Album Selected:";
  } else if (!StepStrip(1)) {
    CentreStripAt(1);
    label = "First Album Selected:";
  }
  LoadCoverList(CoverSlots, DirList, static_cast<int>(AlbumSelected));
  NowPlayingCover = CoverSlots[3].picture;
  MarkPlayChanged(PLAYCHANGE_STRIP | PLAYCHANGE_COVER);
  return label;
}

}  // namespace

void PlayAlbum(std::vector<trackstruct>& TrackList, std::string AlbumPath, int albumselected, playerstruct& player,
               bool resume) {
  silentAlbumEnds = 0;
  NoteAlbumPlace(TrackList, player);
  LoadAndPlayAlbum(TrackList, AlbumPath, albumselected, player, resume);
}

void PlayAlbumAt(std::vector<trackstruct>& TrackList, int position, playerstruct& player, bool resume) {
  PlayAlbum(TrackList, AlbumAt(position), position, player, resume);
}

void PlayTrack(std::vector<trackstruct>& TrackList, playerstruct& player) {
  if (!HasTrack(TrackList, TrackNum)) {
    Log("PlayTrack: No track ", TrackNum, " in the track list");
    return;
  }
  const trackstruct& current = TrackList[TrackNum];
  const enumPlayStatus left = leftStatus;
  const bool seek = HeldInFile(current);
  leftStatus = STOPPED;
  if (Playing != PLAYING && seek) {
    // Another stretch of the file that plays: the player keeps it open and moves there; a paused file
    // plays on, one waiting for its sound output goes on waiting.
    LeaveTrack();
    SeekPlayerInFile(player, current.startms);
    if (left == PAUSED) PausePlayer(player);
    Playing = left == NOOUTPUT ? NOOUTPUT : PLAYING;
    ++TrackStarts;  // a track of its own, though the file stays open
    trackStarted = Clock::now();
    QueueFollowingTrack(TrackList, player);
  } else if (Playing != PLAYING) {
    LeaveTrack();
    PlayFile(player, current.path, PlayGain(current.loudness, ReplayGainMode));
    if (current.cuesplit && current.startms > 0) SeekPlayerInFile(player, current.startms);
    Playing = PLAYING;  // a track that ends at once waits in the player's mailbox, finished
    ++TrackStarts;
    trackStarted = Clock::now();
    QueueFollowingTrack(TrackList, player);
  }
  ShowTrack(current, player);
}

void FollowTrackInFile(std::vector<trackstruct>& TrackList, playerstruct& player) {
  if (Playing != PLAYING) return;
  if (!InOneFile(TrackList, TrackNum, TrackNum + 1)) {
    fileCheckDue = Clock::time_point();  // nothing to look for in this track
    return;
  }
  const Clock::time_point now = Clock::now();
  if (now < fileCheckDue) return;
  const long long at = PlayerFilePosition(player);
  int moves = 0;
  while (InOneFile(TrackList, TrackNum + moves, TrackNum + moves + 1) && at >= TrackList[TrackNum + moves + 1].startms) {
    ++moves;
  }
  TrackMovedOn(TrackList, player, moves);
  // Looked at again when the next track is due by the clock, at least twice a second.
  const int next = TrackNum + 1;
  const long long until = InOneFile(TrackList, TrackNum, next) ? TrackList[next].startms - at : 500;
  fileCheckDue = now + std::chrono::milliseconds(std::clamp(until, 20LL, 500LL));
}

Clock::time_point NextTrackInFileCheck() {
  return Playing == PLAYING && fileCheckDue != Clock::time_point() ? fileCheckDue : Clock::time_point();
}

void TrackMovedOn(std::vector<trackstruct>& TrackList, playerstruct& player, int moves) {
  if (moves <= 0 || !HasTrack(TrackList, TrackNum + moves)) return;
  LeaveTrack();
  TrackNum += moves;
  TrackStarts += static_cast<unsigned int>(moves);
  trackStarted = Clock::now();
  Log("NextTrack: Moved on to ", TrackNum);
  ShowTrack(TrackList[TrackNum], player);
  QueueFollowingTrack(TrackList, player);
}

void ActOnPlayerEvents(std::vector<trackstruct>& TrackList, playerstruct& player) {
  const playereventsstruct events = TakePlayerEvents();
  FollowTrackInFile(TrackList, player);
  TrackMovedOn(TrackList, player, events.movedon);
  for (player_event_t e : events.output) FollowSoundOutput(player, e);
  if (events.finished) Playing = TRACKFINISHED;
}

void PendResume(int track, int seconds) {
  TrackNum = track;
  ResumeSeconds = seconds;
  Playing = RESUMEPENDING;
}

bool PlayResumedAlbum(std::vector<trackstruct>& TrackList, playerstruct& player) {
  if (Playing != RESUMEPENDING) return false;
  PlayCentredAlbum(TrackList, player, true);
  // An album folder that lost all its tracks leaves playback stopped.
  if (!TrackList.empty()) Playing = PLAYING;
  return true;
}

void PlayAlbumOnAfterRestart(std::vector<trackstruct>& TrackList, playerstruct& player) {
  const enumPlayStatus before = Playing;
  const bool loaded = !TrackList.empty() && IsAlbumPosition(static_cast<long>(AlbumPlaying));
  if (!loaded || before == STOPPED || before == RESUMEPENDING) return;
  Playing = STOPPED;
  PlayAlbum(TrackList, AlbumAt(AlbumPlaying), static_cast<int>(AlbumPlaying), player, true);
}

void PlayCentredAlbum(std::vector<trackstruct>& TrackList, playerstruct& player, bool resume) {
  NowPlayingCover = CoverSlots.size() > StripCentreSlot ? CoverSlots[StripCentreSlot].picture : "";
  MarkPlayChanged(PLAYCHANGE_COVER);
  PlayAlbumAt(TrackList, static_cast<int>(AlbumSelected), player, resume);
}

// A stub slot shows no album: clicking it changes nothing.
void PlaySlotAlbum(std::vector<trackstruct>& TrackList, playerstruct& player, int slot) {
  const int position = static_cast<int>(PositionOfSlot(AlbumSelected, slot));
  const std::string& entry = SlotEntry(DirList, AlbumSelected, slot);
  if (!IsStub(entry) && static_cast<size_t>(slot) < CoverSlots.size()) {
    NowPlayingCover = CoverSlots[slot].picture;
    MarkPlayChanged(PLAYCHANGE_COVER);
  }
  PlayAlbum(TrackList, entry, position, player, false);
}

bool TogglePause(playerstruct& player) {
  if (Playing == PLAYING) {
    PausePlayer(player);
    Playing = PAUSED;
    TrackPos(player, PROGRESS_NOW);
    return true;
  }
  if (Playing != PAUSED) return false;
  PausePlayer(player);
  Playing = PLAYING;
  return true;
}

void PlayLoadedTrack(playerstruct& player) {
  PlayLoaded(player);
  Playing = PLAYING;
  ++TrackStarts;
}

void StopPlayback(const std::vector<trackstruct>& TrackList, playerstruct& player) {
  NoteAlbumPlace(TrackList, player);
  Playing = STOPPED;
  StopPlayer(player);
  TrackPos(player, PROGRESS_ERASE);
}

// The button lists are the screens' to update from the strip when they paint.
void NextTrack(std::vector<trackstruct>& TrackList, playerstruct& player, std::vector<buttonstruct>&,
               std::vector<buttonstruct>&) {
  const bool byLibrary = Playing == TRACKFINISHED;
  // A file that ended has played all its stretches.
  if (byLibrary) TrackNum = LastTrackInFile(TrackList, TrackNum);
  LeaveForAnotherTrack(TrackList);
  ++TrackNum;
  if (TrackNum <= static_cast<int>(TrackList.size()) - 1) {
    PlayTrack(TrackList, player);
    return;
  }
  Log("Album Finished Playing");
  if (byLibrary) ++AlbumEnds;
  ForgetAlbumPlace(AlbumAt(AlbumPlaying));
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

void SkipToNextAlbum(std::vector<trackstruct>& TrackList, playerstruct& player) {
  if (!IsAlbumPosition(1)) return;
  Log("Skipping to the next album");
  NoteAlbumPlace(TrackList, player);
  silentAlbumEnds = 0;
  Playing = STOPPED;
  const char* label = MoveStripOn();
  Log(label, AlbumSelected);
  LoadAndPlayAlbum(TrackList, AlbumAt(AlbumSelected), static_cast<int>(AlbumSelected), player, false);
}

void PreviousTrack(std::vector<trackstruct>& TrackList, playerstruct& player) {
  // Before the first track: it plays on with its status as it was, and the album carries on from there.
  if (TrackNum <= 0) {
    TrackNum = 0;
    Log("Album Finished Playing");
    return;
  }
  LeaveForAnotherTrack(TrackList);
  --TrackNum;
  PlayTrack(TrackList, player);
}

// The digit picks a track in the current decade of the track numbers (0 counts as 10); a digit at or
// below the current number goes to the next decade, and a request beyond the album falls back to the
// digit's own track in the first decade. A digit naming no track of the album is ignored.
void JumpToTrack(std::vector<trackstruct>& TrackList, playerstruct& player, int TrackReq) {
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
  PlayTrackAt(TrackList, player, TrackReq - 1);
}

bool PlayTrackAt(std::vector<trackstruct>& TrackList, playerstruct& player, int index) {
  if (!HasTrack(TrackList, index)) return false;
  LeaveForAnotherTrack(TrackList);
  TrackNum = index;
  Log("PlayTrack: ", TrackNum);
  PlayTrack(TrackList, player);
  return true;
}

void FollowPlayingAlbum(long position) { AlbumPlaying = static_cast<unsigned int>(std::max(0L, position)); }
