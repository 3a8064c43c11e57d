// An album folder's tracks with their tags, and the names taken from an album path.
#include "library/tracks.h"

#include <dirent.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tstring.h>

#include <algorithm>

#include "host/log.h"
#include "library/scan.h"

namespace {

// The record every file starts from before its tags are read.
trackstruct StartingTrack(const std::string& path) { return trackstruct(path, "Unknown", "Unknown", "Unknown", 0, 0); }

// A tag text as UTF-8.
std::string TagText(const TagLib::String& text) { return text.to8Bit(true); }

// Everything after the last "/" or "\", or all of str when it has neither.
std::string LastComponent(const std::string& str) {
  size_t separator = str.find_last_of("/\\");
  return separator == std::string::npos ? str : str.substr(separator + 1);
}

}  // namespace

int LoadTracks(std::vector<trackstruct>& TrackList, std::string AlbumDir) {
  DIR* dir = opendir(AlbumDir.c_str());
  TrackList.clear();
  if (!dir) {
    Log("LoadTracks: Cannot open album directory: ", AlbumDir);
    return 1;
  }
  while (const struct dirent* entry = readdir(dir)) {
    if (!IsMusicFile(entry->d_name)) continue;
    // Each file starts afresh, so one that cannot be read never shows the
    // previous file's title, artist, album, number or length.
    trackstruct TrackEntry = StartingTrack(AlbumDir + "/" + entry->d_name);
    ReadTag(TrackEntry);
    TrackList.push_back(TrackEntry);
  }
  closedir(dir);
  std::sort(TrackList.begin(), TrackList.end(), TrackListCompare);
  return 0;
}

void ReadTag(trackstruct& trackinfo) {
  TagLib::FileRef f(trackinfo.path.c_str(), true, TagLib::AudioProperties::Average);
  if (f.isNull()) return;
  if (const TagLib::Tag* tag = f.tag()) {
    trackinfo.title = TagText(tag->title());
    trackinfo.artist = TagText(tag->artist());
    trackinfo.album = TagText(tag->album());
    trackinfo.track = static_cast<int>(tag->track());
  }
  if (const TagLib::AudioProperties* properties = f.audioProperties()) {
    trackinfo.length = properties->length();
  }
}

bool TrackListCompare(const trackstruct& left, const trackstruct& right) {
  if (left.track != right.track) return left.track < right.track;
  return left.title < right.title;
}

void DisplayTrackList(const std::vector<trackstruct>& displist) {
  for (size_t x = 0; x < displist.size(); ++x) {
    Log("#", x, ": ", displist[x].track, ": ", displist[x].title);
  }
  Log("Entries=", displist.size());
}

std::string AlbumName(const std::string& str) { return LastComponent(str); }

std::string BandName(const std::string& str) {
  size_t separator = str.find_last_of("/\\");
  std::string inter = separator == std::string::npos ? str : str.substr(0, separator);
  return LastComponent(inter);
}
