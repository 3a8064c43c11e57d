/*
 * Adds up how long the current track has been playing and logs it on leaving if that was long
 * enough. On each pass FollowPlayedTracks has Count credit the time, Leave judge the old track and
 * Follow take up the new one. Nothing happens before KeepScrobbleLog, and without LeavePlayedTrack
 * a track still followed at the end goes unlogged.
 */
#include "playback/scrobble.h"

#include <algorithm>

#include "host/log.h"
#include "host/scrobblelog.h"
#include "playback/state.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const int ShortestCounted = 31;  // seconds: a track must be longer than 30 s
const milliseconds Enough = std::chrono::minutes(4);

bool keeping = false;
std::string clientName;
bool following = false;
// Tells a restart of the same track from its first play, which the track number could not.
unsigned int followedStart = 0;  // TrackStarts of the track followed
scrobblestruct followed;
Clock::duration played{};
bool playingThen = false;
Clock::time_point lookedAt;

// The whole interval goes by the status at its start, even if that changed midway.
void Count(Clock::time_point now) {
  if (following && playingThen && now > lookedAt) played += now - lookedAt;
  lookedAt = now;
}

void Leave() {
  following = false;
  if (!PlayedEnough(followed.length, std::chrono::duration_cast<milliseconds>(played))) return;
  if (AppendScrobble(followed, clientName)) Log("Scrobble log: ", followed.artist, " - ", followed.title);
}

// Copies the details, as the list may hold another album when the track is left.
void Follow(const trackstruct& track, std::time_t wallnow) {
  following = true;
  followedStart = TrackStarts;
  followed = scrobblestruct{ShownArtist(track), ShownAlbum(track), ShownTitle(track), track.track, track.length,
                            static_cast<long long>(wallnow), track.mbid};
  played = Clock::duration::zero();
}

}  // namespace

// A 31 s track needs 15500 ms; from 480 s up, four minutes suffice.
bool PlayedEnough(int lengthSeconds, milliseconds played) {
  if (lengthSeconds < ShortestCounted) return false;
  // Half the length, in milliseconds so that an odd length needs its half second too.
  return played >= std::min(milliseconds(lengthSeconds * 500LL), Enough);
}

void KeepScrobbleLog(const std::string& client) {
  keeping = true;
  clientName = client;
}

void FollowPlayedTracks(const std::vector<trackstruct>& TrackList, Clock::time_point now, std::time_t wallnow) {
  if (!keeping) return;
  // Comes before Leave, so the last interval still goes to the old track.
  Count(now);
  const enumPlayStatus status = Playing;
  const bool loaded = status == PLAYING || status == PAUSED || status == NOOUTPUT;
  if (following && (!loaded || TrackStarts != followedStart)) Leave();
  const bool known = TrackNum >= 0 && TrackNum < static_cast<int>(TrackList.size());
  if (!following && loaded && known && TrackStarts > 0) Follow(TrackList[TrackNum], wallnow);
  playingThen = status == PLAYING;
}

void LeavePlayedTrack(Clock::time_point now) {
  if (!keeping || !following) return;
  Count(now);
  Leave();
}

void ResetScrobbleLog() {
  keeping = following = playingThen = false;
  clientName.clear();
  played = Clock::duration::zero();
}
