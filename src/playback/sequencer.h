// What plays: albums and tracks.
#pragma once
#include <string>
#include <vector>

#include "gui/buttons.h"
#include "library/tracks.h"
#include "player.h"

void PlayAlbum(std::vector<trackstruct>& TrackList, std::string AlbumPath, int albumselected, player_t* player,
               bool resume);
// Plays the album at a strip position (the centred one: AlbumSelected).
void PlayAlbumAt(std::vector<trackstruct>& TrackList, int position, player_t* player, bool resume);
void PlayTrack(std::vector<trackstruct>& TrackList, player_t* player);
void NextTrack(std::vector<trackstruct>& TrackList, player_t* player, std::vector<buttonstruct>& CoverList,
               std::vector<buttonstruct>& PlayList);
// The player moved on to the queued tracks by itself (TracksMovedOn): they become the current
// track and are shown, without loading anything; the one after is queued.
void TrackMovedOn(std::vector<trackstruct>& TrackList, player_t* player);
void PreviousTrack(std::vector<trackstruct>& TrackList, player_t* player);
void JumpToTrack(std::vector<trackstruct>& TrackList, player_t* player, int TrackReq);
