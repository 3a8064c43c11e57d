// The resume point: written to resume.conf at exit, checked against the new scan at start-up.
#include "playback/resumepoint.h"

#include <climits>
#include <cstdlib>

#include "host/log.h"
#include "host/resume.h"
#include "host/settings.h"
#include "library/strip.h"
#include "playback/state.h"

namespace {

// The text after the last "/" (the whole text when it holds none). Writer and
// check cut at the same character, so a folder name holding "\" still verifies.
std::string LastComponent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name of the folder that holds a track.
std::string AlbumFolderName(const std::string& trackpath) {
  size_t slash = trackpath.find_last_of('/');
  return LastComponent(slash == std::string::npos ? trackpath : trackpath.substr(0, slash));
}

bool ValidPosition(int position) { return IsAlbumPosition(position); }

// The folder name now at a strip position, "#Invalid#" outside the albums.
std::string NameAtPosition(int position) {
  return ValidPosition(position) ? LastComponent(DirList[static_cast<size_t>(position) + 2]) : "#Invalid#";
}

// Like atoi (leading blanks and a sign, 0 when no number leads), but held to the range of int.
int ToInt(const std::string& text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

int writeconfresume(std::string filename, const std::vector<trackstruct>& tracklist, int albumplaying) {
  if (tracklist.empty() || Playing == STOPPED) {
    RemoveResumeFile(filename);
    Log("WriteConfResume: Not Writing RESUME File");
    return 0;
  }
  const resumestruct point{std::to_string(TrackNum), std::to_string(albumplaying),
                           AlbumFolderName(tracklist.front().path)};
  if (WriteResumeFile(filename, point)) {
    Log("tracknum=", point.tracknum);
    Log("albumplaying=", point.albumplaying);
    Log("albumname=", point.albumname);
  } else {
    Log("Unable to create ", confprefix + filename, " file");
  }
  return 0;
}

void ResumeCheck() {
  resumestruct point;
  if (!ReadResumeFile("resume.conf", point)) {
    Log("No Resume File Found");
    return;
  }
  std::string ResAlbumName = point.albumname;
  int ResTrackNum = ToInt(point.tracknum);
  int ResAlbumSelected = ToInt(point.albumplaying);
  Log("Resume File Found:   AlbumName:", ResAlbumName, "   Track#:", ResTrackNum, "   Album#:", ResAlbumSelected);
  std::string ShortAlbumName = NameAtPosition(ResAlbumSelected);
  Log("Short Album: [", ShortAlbumName, "]");
  Log("Res   Album: [", ResAlbumName, "]");
  // An album folder really named "#Invalid#" must not verify a position outside the albums.
  if (ShortAlbumName != ResAlbumName || !ValidPosition(ResAlbumSelected)) {
    Log("Resume Album Failed");
    return;
  }
  Log("Resume Album Verified");
  AlbumSelected = static_cast<unsigned int>(ResAlbumSelected);
  // A track number beyond the album is PlayAlbum's to catch: it then starts the album at its first track.
  TrackNum = ResTrackNum;
  Playing = RESUMEPENDING;
}
