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
  // How long the track lasts, in milliseconds (the whole file's for a track that is a file).
  long long lengthms = 0;
  // One of the tracks a cue sheet makes of its file: it plays from startms (milliseconds into the
  // file) for lengthms, and moving to another track of the same file is a seek.
  bool cuesplit = false;
  long long startms = 0;
  std::string mbid;    // MusicBrainz track id, empty when absent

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
// The playing order: disc, then track number, then title (bytes unsigned, letter case significant);
// tracks that tie on all three, as untagged ones do, by their file names (FileNameCompare), so an
// album plays in the same order on every file system.
bool TrackListCompare(const trackstruct& left, const trackstruct& right);
// File names as a person reads them: runs of digits by their value ("track2" before "track10"), the
// rest as the album order compares (stringCompare); the names without their endings first ("Song"
// before "Song 2"), then the whole names, then their bytes, so that no two names tie.
bool FileNameCompare(const std::string& left, const std::string& right);

// What is shown of a track (the track list, the desktop's media controls): its tags, and where a tag
// is empty, the file name without its ending for the title, the folder names the cover placeholder
// shows (BandName and AlbumName of the album folder) for the artist and the album.
std::string ShownTitle(const trackstruct& track);
std::string ShownArtist(const trackstruct& track);
std::string ShownAlbum(const trackstruct& track);
void DisplayTrackList(const std::vector<trackstruct>& displist);
std::string AlbumName(const std::string& str);
std::string BandName(const std::string& str);
