// What plays: albums and tracks. The only writer of the play state (playback/state.h): commands ask
// these functions instead of setting it.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "library/tracks.h"
#include "playback/playerdoor.h"

struct buttonstruct;  // the screens' buttons: NextTrack takes the strip's lists and leaves them to the screens

void PlayAlbum(std::vector<trackstruct>& TrackList, std::string AlbumPath, int albumselected, playerstruct& player,
               bool resume);
// Plays the album at a strip position (the centred one: AlbumSelected).
void PlayAlbumAt(std::vector<trackstruct>& TrackList, int position, playerstruct& player, bool resume);
// Plays the album in the centre of the strip with its cover as the now-playing cover.
void PlayCentredAlbum(std::vector<trackstruct>& TrackList, playerstruct& player, bool resume);
// Plays the album of a strip slot (0 ... 6) from its first track (where it was left, when albums start
// there and it has a kept place); a stub slot changes nothing.
void PlaySlotAlbum(std::vector<trackstruct>& TrackList, playerstruct& player, int slot);
void PlayTrack(std::vector<trackstruct>& TrackList, playerstruct& player);
void NextTrack(std::vector<trackstruct>& TrackList, playerstruct& player, std::vector<buttonstruct>& CoverList,
               std::vector<buttonstruct>& PlayList);
void PreviousTrack(std::vector<trackstruct>& TrackList, playerstruct& player);
void JumpToTrack(std::vector<trackstruct>& TrackList, playerstruct& player, int TrackReq);
// Plays the track at `index` of the loaded album from its start, whatever plays now; false, and
// nothing changes, when the album has no such track.
bool PlayTrackAt(std::vector<trackstruct>& TrackList, playerstruct& player, int index);

// Pauses a playing track (the bar then shows it paused) or plays on a paused one; false, and nothing
// done, in any other status.
bool TogglePause(playerstruct& player);
// Plays the loaded track again from its start.
void PlayLoadedTrack(playerstruct& player);
// Stops playback; the bar is erased. The album keeps its place.
void StopPlayback(const std::vector<trackstruct>& TrackList, playerstruct& player);
// The album playing is left (it keeps its place) for the next one: the one drawn when albums are
// shuffled, else the next in the strip from the centred one. The strip moves to it.
void SkipToNextAlbum(std::vector<trackstruct>& TrackList, playerstruct& player);

// The player moved on by moves tracks by itself (a player that plays ahead): they become the current
// track and are shown, without loading anything; the one after is queued.
void TrackMovedOn(std::vector<trackstruct>& TrackList, playerstruct& player, int moves);
// Takes the player's events: the tracks it moved on to by itself become the current track and are
// shown, without loading anything, and the one after is queued; a finished track leaves the status
// TRACKFINISHED, for NextTrack.
void ActOnPlayerEvents(std::vector<trackstruct>& TrackList, playerstruct& player);
// While a file of several tracks (a cue sheet's) plays, the track its place has reached becomes the
// current one, as when a player moves on by itself. Looks at the player when due (ActOnPlayerEvents
// calls it).
void FollowTrackInFile(std::vector<trackstruct>& TrackList, playerstruct& player);
// When FollowTrackInFile next has to look; the clock's epoch when nothing is due.
std::chrono::steady_clock::time_point NextTrackInFileCheck();

// The resume check's verified point: track and second of the album centred, played by
// PlayResumedAlbum.
void PendResume(int track, int seconds);
// Start-up: a pending resume plays the centred album from its track and second. False when none was
// pending.
bool PlayResumedAlbum(std::vector<trackstruct>& TrackList, playerstruct& player);
// After the player was started afresh: the album that was playing plays on at its current track; nothing
// starts when nothing was playing.
void PlayAlbumOnAfterRestart(std::vector<trackstruct>& TrackList, playerstruct& player);
// The strip's list changed under the loaded album: `position` is where it stands now, 0 when it left
// the strip (then no album counts as loaded for a restart of the player, and the tracks loaded play on).
void FollowPlayingAlbum(long position);
