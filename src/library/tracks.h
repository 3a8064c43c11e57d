// An album folder's tracks with their tags.
#pragma once

#include <string>
#include <vector>

#include "library/loudness.h"

// One track of the album that is loaded.
struct trackstruct {
  std::string path;    // album folder + "/" + file name
  std::string title;
  std::string artist;
  std::string album;
  int track;           // track number tag, 0 when absent
  int length;          // whole seconds
  int disc = 0;        // disc number tag, 0 when absent
  loudnessstruct loudness;  // ReplayGain tags

  trackstruct(std::string P, std::string T, std::string A, std::string AL, int TR, int L)
      : path(std::move(P)), title(std::move(T)), artist(std::move(A)), album(std::move(AL)),
        track(TR), length(L) {}
};

int LoadTracks(std::vector<trackstruct>& TrackList, std::string AlbumDir);
void ReadTag(trackstruct& trackinfo);

namespace TagLib {
class FileRef;
}
// What ReadTag reads for the playing order (title, artist, album, track and
// disc numbers), from a file TagLib has open.
void ReadTagFields(const TagLib::FileRef& f, trackstruct& trackinfo);
bool TrackListCompare(const trackstruct& left, const trackstruct& right);
void DisplayTrackList(const std::vector<trackstruct>& displist);
std::string AlbumName(const std::string& str);
std::string BandName(const std::string& str);
