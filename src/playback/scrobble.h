// Which tracks count as heard, for the scrobble log (host/scrobblelog.h). A track counts once it has
// played for half its length or four minutes, whichever comes first; tracks of 30 s or less never do.
// Played means heard: the time the track's status was PLAYING, by the clock. Pauses, a lost sound
// output and the wait before a track starts do not count; seeking neither adds nor takes away (a
// part heard twice counts twice, a part jumped over not at all).
#pragma once

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "library/tracks.h"

// Whether a track of lengthSeconds counts as heard after `played`.
bool PlayedEnough(int lengthSeconds, std::chrono::milliseconds played);
// From now on every track heard is written to the log; client names the program in the log's header.
void KeepScrobbleLog(const std::string& client);
// Once per main-loop pass, after the sequencer's: adds the time since the last look to the track
// followed when it was playing then; a track left (another one started, playback stopped) is written
// to the log when it counts as heard; a track that has started is followed from now, wallnow its start.
void FollowPlayedTracks(const std::vector<trackstruct>& TrackList, std::chrono::steady_clock::time_point now,
                        std::time_t wallnow);
// The end of the run: the track followed is left at now.
void LeavePlayedTrack(std::chrono::steady_clock::time_point now);
// No log kept, no track followed (for tests).
void ResetScrobbleLog();
