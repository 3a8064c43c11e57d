// The album places: held most recent first, read from places.conf when first needed.
#include "playback/places.h"

#include <algorithm>
#include <unordered_set>

#include "host/keptfile.h"
#include "host/log.h"
#include "host/settings.h"
#include "library/strip.h"
#include "playback/state.h"

namespace {

using Clock = std::chrono::steady_clock;
// Also used by NextAlbumPlacesDue, so the time it reports matches the moment KeepAlbumPlaces acts.
const Clock::duration NoteEvery = std::chrono::seconds(30);

// Holds an album at most once through Put, which erases the old entry before inserting the new one
// in front.
std::vector<albumplacestruct> places;  // most recent first
bool loaded = false;
keptfilestruct file{"places.conf", "album places"};
Clock::time_point notedAt;
bool notedPaused = false;  // the place was noted since the pause began

// Album positions count from 1 to AlbumCount inclusive. The set spares Load a walk through all
// albums for each place read.
std::unordered_set<std::string> ScannedAlbums() {
  std::unordered_set<std::string> albums;
  for (long p = 1; p <= AlbumCount; ++p) albums.insert(AlbumAt(p));
  return albums;
}

// The file's places of albums still in the music folder; what is passed over is said in one line.
void Load() {
  if (loaded) return;
  // Set before the read, so a missing or unrecognised file is not tried again on every lookup;
  // only ResetAlbumPlaces allows another read.
  loaded = true;
  std::string text;
  if (!ReadSettingsFolderFile(file.name, text)) return;
  albumlistread<albumplacestruct> read = ParsePlaces(text, MaxAlbumPlaces);
  if (!read.recognised) {
    Log("Album places: ", confprefix, file.name, " holds no album places, ignored");
    return;
  }
  const std::unordered_set<std::string> albums = ScannedAlbums();
  size_t gone = 0;
  for (albumplacestruct& place : read.entries) {
    if (albums.count(place.album)) {
      places.push_back(std::move(place));
    } else {
      ++gone;
    }
  }
  if (read.ignored > 0 || gone > 0) {
    Log("Album places: ", read.ignored, " lines of ", file.name, " ignored, and ", gone,
        " places of albums no longer in the music folder");
  }
}

std::vector<albumplacestruct>::iterator Find(const std::string& album) {
  return std::find_if(places.begin(), places.end(), [&](const albumplacestruct& p) { return p.album == album; });
}

// The same track and second already in front changes nothing and causes no write. Further back,
// the album still moves to the front and marks the file changed, since the order decides which
// places fall off the end.
void Put(const albumplacestruct& place) {
  auto at = Find(place.album);
  if (at != places.end()) {
    const bool same = at->track == place.track && at->second == place.second;
    if (same && at == places.begin()) return;
    places.erase(at);
  }
  places.insert(places.begin(), place);
  if (places.size() > MaxAlbumPlaces) places.resize(MaxAlbumPlaces);
  MarkKeptFileChanged(file);
}

bool Sounding() {
  // Read once, so all three comparisons judge the same status even if it changes meanwhile.
  const enumPlayStatus status = Playing;
  return status == PLAYING || status == PAUSED || status == NOOUTPUT;
}

}  // namespace

bool AlbumsStartWhereLeft() { return settings.albumstart == "lastplace"; }

bool FindAlbumPlace(const std::string& album, albumplacestruct& place) {
  if (!AlbumsStartWhereLeft()) return false;
  Load();
  auto at = Find(album);
  if (at == places.end()) return false;
  place = *at;
  return true;
}

bool AlbumPlaceShare(const std::string& album, float& share) {
  albumplacestruct place;
  if (!FindAlbumPlace(album, place)) return false;
  // Tracks count from 0: track 3 of 10, 90 seconds into a length of 180, gives (3 + 0.5) / 10 =
  // 0.35. An unknown length counts as the track's start.
  const float intoTrack =
      place.length > 0 ? std::min(1.0f, static_cast<float>(place.second) / static_cast<float>(place.length)) : 0.0f;
  share = (static_cast<float>(place.track) + intoTrack) / static_cast<float>(place.tracks);
  return true;
}

void NoteAlbumPlace(const std::vector<trackstruct>& tracklist, playerstruct& player) {
  if (!AlbumsStartWhereLeft()) return;
  // Set before the checks below, so a call that keeps nothing also restarts the half minute.
  notedAt = Clock::now();
  if (!Sounding() || tracklist.empty() || !IsAlbumPosition(AlbumPlaying)) return;
  if (TrackNum < 0 || TrackNum >= static_cast<int>(tracklist.size())) return;
  Load();
  albumplacestruct place;
  place.album = AlbumAt(AlbumPlaying);
  place.track = TrackNum;
  // Milliseconds become whole seconds, rounded down: 12,900 gives 12. A negative position counts
  // as 0.
  place.second = std::max(0, PlayerPosition(player) / 1000);
  place.tracks = static_cast<int>(tracklist.size());
  place.length = std::max(0, tracklist[TrackNum].length);
  // Not yet under way (or a seek into the album not yet landed): the place kept before stands.
  if (place.track == 0 && place.second == 0) return;
  Put(place);
}

void ForgetAlbumPlace(const std::string& album) {
  if (!AlbumsStartWhereLeft()) return;
  Load();
  auto at = Find(album);
  if (at == places.end()) return;
  places.erase(at);
  MarkKeptFileChanged(file);
  Log("Album places: ", album, " played to its end, its place forgotten");
}

void KeepAlbumPlaces(const std::vector<trackstruct>& tracklist, playerstruct& player, Clock::time_point now) {
  if (!AlbumsStartWhereLeft()) return;
  const enumPlayStatus status = Playing;
  // Leaving the pause arms the note again, so each pause seen here is noted once, not on every
  // pass.
  if (status != PAUSED) notedPaused = false;
  if (status == PLAYING && now >= notedAt + NoteEvery) {
    notedAt = now;
    NoteAlbumPlace(tracklist, player);
  }
  if (status == PAUSED && !notedPaused) {
    NoteAlbumPlace(tracklist, player);
    notedPaused = true;
  }
  // Comes after the noting above, so a place changed in this pass is part of the text if a write
  // is due now.
  if (KeptFileWriteDue(file, now)) WriteKeptFile(file, PlacesText(places), now);
}

Clock::time_point NextAlbumPlacesDue() {
  if (!AlbumsStartWhereLeft()) return Clock::time_point();
  Clock::time_point due = KeptFileDue(file);
  // The epoch means nothing is due, yet it compares as earlier than a real time, so it is tested
  // separately; otherwise it would hide the next note.
  if (Playing == PLAYING && (due == Clock::time_point() || notedAt + NoteEvery < due)) due = notedAt + NoteEvery;
  return due;
}

void SaveAlbumPlaces(const std::vector<trackstruct>& tracklist, playerstruct& player) {
  NoteAlbumPlace(tracklist, player);
  // Does not wait for the file's due time, as no later pass would write it.
  if (file.changed) WriteKeptFile(file, PlacesText(places), Clock::now());
}

void ResetAlbumPlaces() {
  places.clear();
  // The next lookup reads places.conf again; places not yet written are lost.
  loaded = false;
  file = keptfilestruct{"places.conf", "album places"};
  notedAt = Clock::time_point();
  notedPaused = false;
}
