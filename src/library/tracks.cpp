// An album folder's tracks with their tags, and the names taken from an album path.
#include "library/tracks.h"

#include <dirent.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>
#include <taglib/tstring.h>
#include <taglib/wavfile.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "host/log.h"
#include "library/cuealbum.h"
#include "library/scan.h"

namespace {

// The record every file starts from before its tags are read.
trackstruct StartingTrack(const std::string& path) { return trackstruct(path, "Unknown", "Unknown", "Unknown", 0, 0); }

// A tag text as UTF-8.
std::string TagText(const TagLib::String& text) { return text.to8Bit(true); }

// The number a tag text starts with: "1/2" reads 1; 0 when it starts with no number.
int LeadingNumber(const TagLib::String& text) {
  long value = std::strtol(text.to8Bit().c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// The tag to read a file's fields from. A WAV file's ID3v2 tag when it has one, else its RIFF INFO
// list: TagLib's own choice for WAV is the ID3v2 tag alone, empty when the file has none.
const TagLib::Tag* FieldsTag(const TagLib::FileRef& f) {
  if (const auto* wav = dynamic_cast<const TagLib::RIFF::WAV::File*>(f.file())) {
    if (!wav->hasID3v2Tag()) return wav->InfoTag();
  }
  return f.tag();
}

// The disc number: ID3v2 TPOS, Vorbis comment DISCNUMBER, MP4 disk and the like, which TagLib
// shows under one property name. 0 when absent.
int DiscNumber(const TagLib::FileRef& f) {
  const TagLib::PropertyMap properties = f.file()->properties();
  const auto disc = properties.find("DISCNUMBER");
  if (disc == properties.end() || disc->second.isEmpty()) return 0;
  return LeadingNumber(disc->second.front());
}

// Everything after the last "/" or "\", or all of str when it has neither.
std::string LastComponent(const std::string& str) {
  size_t separator = str.find_last_of("/\\");
  return separator == std::string::npos ? str : str.substr(separator + 1);
}

// The folder a track lies in: its path without the last component.
std::string TrackFolder(const std::string& path) {
  size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// A file name without its ending; a name that is nothing but an ending (".mp3") stays whole.
std::string WithoutEnding(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Compares the runs of digits at left[i] and right[j] by their value and moves both past them.
int CompareNumbers(const std::string& left, size_t& i, const std::string& right, size_t& j) {
  while (i < left.size() && left[i] == '0') ++i;
  while (j < right.size() && right[j] == '0') ++j;
  const size_t li = i, rj = j;
  while (i < left.size() && IsDigit(left[i])) ++i;
  while (j < right.size() && IsDigit(right[j])) ++j;
  // Without leading zeros the longer run is the larger number; runs of one length compare digit by digit.
  if (i - li != j - rj) return i - li < j - rj ? -1 : 1;
  const int digits = left.compare(li, i - li, right, rj, j - rj);
  return digits < 0 ? -1 : digits > 0 ? 1 : 0;
}

// Negative, 0 or positive as left reads before, alike or after right: digit runs by value, every
// other character as the album order compares it.
int ReadingOrder(const std::string& left, const std::string& right) {
  size_t i = 0, j = 0;
  while (i < left.size() && j < right.size()) {
    if (IsDigit(left[i]) && IsDigit(right[j])) {
      if (int numbers = CompareNumbers(left, i, right, j)) return numbers;
      continue;
    }
    const std::string l(1, left[i++]), r(1, right[j++]);
    if (stringCompare(l, r)) return -1;
    if (stringCompare(r, l)) return 1;
  }
  return (i < left.size()) - (j < right.size());
}

// A cue sheet kept inside the file: FLAC's and Ogg's CUESHEET comment, WavPack's APE item of that name.
std::string EmbeddedSheet(const TagLib::PropertyMap& properties) {
  const auto sheet = properties.find("CUESHEET");
  if (sheet == properties.end() || sheet->second.isEmpty()) return "";
  return sheet->second.front().to8Bit(true);
}

// Reads what ReadTag reads, and the cue sheet inside the file into sheet when asked for.
void ReadTrack(trackstruct& trackinfo, std::string* sheet) {
  TagLib::FileRef f(trackinfo.path.c_str(), true, TagLib::AudioProperties::Average);
  if (f.isNull()) return;
  ReadTagFields(f, trackinfo);
  if (const TagLib::AudioProperties* properties = f.audioProperties()) {
    trackinfo.length = properties->length();
    trackinfo.lengthms = properties->lengthInMilliseconds();
  }
  const TagLib::PropertyMap properties = f.file()->properties();
  trackinfo.loudness = ReadLoudness(properties, trackinfo.path);
  const auto mbid = properties.find("MUSICBRAINZ_TRACKID");
  if (mbid != properties.end() && !mbid->second.isEmpty()) trackinfo.mbid = TagText(mbid->second.front());
  if (sheet) *sheet = EmbeddedSheet(properties);
}

// True when the text holds nothing but spaces (a tag left blank).
bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

int LoadTracks(std::vector<trackstruct>& TrackList, std::string AlbumDir) {
  DIR* dir = opendir(AlbumDir.c_str());
  TrackList.clear();
  if (!dir) {
    Log("LoadTracks: Cannot open album directory: ", AlbumDir);
    return 1;
  }
  std::vector<std::string> cuenames, embedded;
  while (const struct dirent* entry = readdir(dir)) {
    if (IsCueSheetName(entry->d_name)) cuenames.push_back(entry->d_name);
    if (!IsTrackEntry(AlbumDir, *entry)) continue;
    // Each file starts afresh, so one that cannot be read never shows the
    // previous file's title, artist, album, number or length.
    trackstruct TrackEntry = StartingTrack(AlbumDir + "/" + entry->d_name);
    embedded.emplace_back();
    ReadTrack(TrackEntry, &embedded.back());
    TrackList.push_back(TrackEntry);
  }
  closedir(dir);
  // Sorted into playing order there, with the tracks of cue sheets in place of their files.
  ApplyCueSheets(AlbumDir, TrackList, cuenames, embedded);
  return 0;
}

void ReadTag(trackstruct& trackinfo) { ReadTrack(trackinfo, nullptr); }

void ReadTagFields(const TagLib::FileRef& f, trackstruct& trackinfo) {
  if (const TagLib::Tag* tag = FieldsTag(f)) {
    trackinfo.title = TagText(tag->title());
    trackinfo.artist = TagText(tag->artist());
    trackinfo.album = TagText(tag->album());
    trackinfo.track = static_cast<int>(tag->track());
    trackinfo.disc = DiscNumber(f);
  }
}

bool TrackListCompare(const trackstruct& left, const trackstruct& right) {
  if (left.disc != right.disc) return left.disc < right.disc;
  if (left.track != right.track) return left.track < right.track;
  if (left.title != right.title) return left.title < right.title;
  return FileNameCompare(LastComponent(left.path), LastComponent(right.path));
}

bool FileNameCompare(const std::string& left, const std::string& right) {
  if (int stems = ReadingOrder(WithoutEnding(left), WithoutEnding(right))) return stems < 0;
  if (int names = ReadingOrder(left, right)) return names < 0;
  return left < right;
}

std::string ShownTitle(const trackstruct& track) {
  return Blank(track.title) ? WithoutEnding(LastComponent(track.path)) : track.title;
}

std::string ShownArtist(const trackstruct& track) {
  return Blank(track.artist) ? BandName(TrackFolder(track.path)) : track.artist;
}

std::string ShownAlbum(const trackstruct& track) {
  return Blank(track.album) ? AlbumName(TrackFolder(track.path)) : track.album;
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
