// An album folder's tracks with their tags.
#pragma once

#include <string>
#include <vector>

#include "app/state.h"

int LoadTracks(std::vector<trackstruct>& TrackList, std::string AlbumDir);
void ReadTag(trackstruct& trackinfo);
bool TrackListCompare(const trackstruct& left, const trackstruct& right);
void DisplayTrackList(const std::vector<trackstruct>& displist);
std::string AlbumName(const std::string& str);
std::string BandName(const std::string& str);
