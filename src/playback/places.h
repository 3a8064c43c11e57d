// Where the listener left each album: kept for the most recent albums left part-way, so that with
// "albumstart=lastplace" a chosen album continues there. Kept in places.conf only with that choice.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "host/albumlists.h"
#include "library/tracks.h"
#include "playback/playerdoor.h"

// How many albums keep their place: the most recently left.
constexpr size_t MaxAlbumPlaces = 1000;

// Whether chosen albums start where they were left (the settings' choice).
bool AlbumsStartWhereLeft();

// The kept place of an album folder; false when it has none.
bool FindAlbumPlace(const std::string& album, albumplacestruct& place);
// How far an album with a kept place got, 0 ... 1; false when it has none.
bool AlbumPlaceShare(const std::string& album, float& share);

// The album that plays (or is paused) is being left: its track and second become its place, the most
// recent one. At the very start of its first track the place kept before stands.
void NoteAlbumPlace(const std::vector<trackstruct>& tracklist, playerstruct& player);
// An album played to its end forgets its place.
void ForgetAlbumPlace(const std::string& album);

// Called once per main-loop pass: the place of the album playing is noted every half minute and when
// it is paused, and places.conf written when due.
void KeepAlbumPlaces(const std::vector<trackstruct>& tracklist, playerstruct& player,
                     std::chrono::steady_clock::time_point now);
// When KeepAlbumPlaces next has something to do (the clock's epoch: nothing).
std::chrono::steady_clock::time_point NextAlbumPlacesDue();
// At exit: the place of the album playing noted, and places.conf written when it changed.
void SaveAlbumPlaces(const std::vector<trackstruct>& tracklist, playerstruct& player);
// Forgets the places held (a new run, or a test); the file stays.
void ResetAlbumPlaces();
