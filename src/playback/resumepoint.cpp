// The resume point: written to resume.conf at exit and while a track plays, checked against the new scan
// at start-up.
#include "playback/resumepoint.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "host/log.h"
#include "host/resume.h"
#include "host/settings.h"
#include "library/striporder.h"
#include "library/strip.h"
#include "playback/progress.h"
#include "playback/sequencer.h"
#include "playback/state.h"

namespace {

// The text after the last "/" (the whole text when it holds none). Writer and
// check cut at the same character, so a folder name holding "\" still verifies.
std::string LastComponent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder that holds a track.
std::string AlbumFolder(const std::string& trackpath) {
  size_t slash = trackpath.find_last_of('/');
  return slash == std::string::npos ? trackpath : trackpath.substr(0, slash);
}

// The name of the folder that holds a track.
std::string AlbumFolderName(const std::string& trackpath) { return LastComponent(AlbumFolder(trackpath)); }

bool ValidPosition(int position) { return IsAlbumPosition(position); }

// The folder name now at a strip position, "#Invalid#" outside the albums.
std::string NameAtPosition(int position) {
  return ValidPosition(position) ? LastComponent(AlbumAt(position)) : "#Invalid#";
}

// Like atoi (leading blanks and a sign, 0 when no number leads), but held to the range of int.
int ToInt(const std::string& text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The furthest a position may lie into a track: the player layer counts milliseconds in an int.
const long MaxPositionSeconds = 2000000;

// The position line: whole seconds from 0, blanks after the number allowed. A file of an earlier
// version has none (0, the start of the track); anything else that is no such number is logged and
// also starts the track from its start.
int ReadPosition(const std::string& text) {
  if (text.empty()) return 0;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  while (end != text.c_str() && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (end == text.c_str() || *end || errno == ERANGE || value < 0 || value > MaxPositionSeconds) {
    Log("Resume Position Ignored: [", text, "]");
    return 0;
  }
  return static_cast<int>(value);
}

resumestruct PointOf(const std::vector<trackstruct>& tracklist, int albumplaying, int position) {
  const bool added = CurrentAlbumOrder() == ORDER_ADDED;
  return {std::to_string(TrackNum), std::to_string(albumplaying), AlbumFolderName(tracklist.front().path),
          std::to_string(std::max(0, position)), added ? "added" : "",
          added ? AlbumFolder(tracklist.front().path) : ""};
}

// The strip position of the album in `folder`, 0 when none is there.
int PositionOfFolder(const std::string& folder) {
  for (long position = 1; position <= AlbumCount; ++position) {
    if (AlbumAt(position) == folder) return static_cast<int>(position);
  }
  return 0;
}

// The album named `name` nearest to `place` (the earlier of two as near), 0 when none has the name. Each
// new album shifts the places of the newest-first order, and a place of the other order says nothing,
// so the name finds the album; among albums of the same folder name the place still tells.
int PositionOfName(const std::string& name, int place) {
  int best = 0;
  for (long position = 1; position <= AlbumCount; ++position) {
    if (LastComponent(AlbumAt(position)) != name) continue;
    const bool nearer = best == 0 || std::labs(position - place) < std::labs(static_cast<long>(best) - place);
    if (nearer) best = static_cast<int>(position);
  }
  return best;
}

// Where the resume point's album stands now. In the path order, written in it, the place alone counts:
// its name verifies it. Written newest first, its folder finds it; where that folder is not found (the
// music folder moved), and when written in the other order, the album is looked for by its name, the
// place first when written in the order in force. 0 when it is not found.
int ResumedPosition(const resumestruct& point, int place) {
  const bool writtenAdded = AlbumOrderFromSetting(point.order) == ORDER_ADDED;
  const bool nowAdded = CurrentAlbumOrder() == ORDER_ADDED;
  const bool placeCounts = writtenAdded == nowAdded;
  // Written newest first, the point names its folder: many albums share a folder name (CD1, Live).
  if (writtenAdded && !point.albumpath.empty() && LastComponent(point.albumpath) == point.albumname) {
    const int found = PositionOfFolder(point.albumpath);
    if (found != 0 && !(placeCounts && found == place)) Log("Resume Album Found by folder at ", found);
    if (found != 0) return found;
  }
  // An album folder really named "#Invalid#" must not verify a position outside the albums.
  if (placeCounts && ValidPosition(place) && NameAtPosition(place) == point.albumname) return place;
  if (!writtenAdded && !nowAdded) return 0;
  const int found = PositionOfName(point.albumname, place);
  if (found != 0) Log("Resume Album Found by name at ", found);
  return found;
}

// What KeepResumePoint wrote last.
using Clock = std::chrono::steady_clock;
const Clock::duration KeepEvery = std::chrono::seconds(30);
bool keeping = false;      // the file holds a point written in this run
bool keptPaused = false;   // ... written at a pause
unsigned int keptSeeks = 0;  // the seeks made when it was written: a seek while paused moves the point
Clock::time_point keptAt;
resumestruct kept;

bool SamePoint(const resumestruct& a, const resumestruct& b) {
  return a.tracknum == b.tracknum && a.albumplaying == b.albumplaying && a.albumname == b.albumname &&
         a.position == b.position && a.order == b.order && a.albumpath == b.albumpath;
}

bool SameTrack(const resumestruct& a) {
  return a.tracknum == std::to_string(TrackNum) && a.albumplaying == std::to_string(AlbumPlaying);
}

void KeepPoint(const std::vector<trackstruct>& tracklist, playerstruct& player, Clock::time_point now, bool paused) {
  const int seconds = PlayerPosition(player) / 1000;
  const resumestruct point = PointOf(tracklist, static_cast<int>(AlbumPlaying), seconds);
  keptAt = now;
  keptPaused = paused;
  keptSeeks = SeekCount;
  if (keeping && SamePoint(point, kept)) return;
  keeping = true;
  kept = point;
  if (WriteResumeFile("resume.conf", point)) {
    Log("Resume point kept: track ", point.tracknum, " of album ", point.albumplaying, " at ", point.position, " s");
  } else {
    Log("Unable to keep the resume point in ", confprefix, "resume.conf");
  }
}

}  // namespace

int writeconfresume(std::string filename, const std::vector<trackstruct>& tracklist, int albumplaying,
                    int position) {
  if (tracklist.empty() || Playing == STOPPED) {
    RemoveResumeFile(filename);
    Log("WriteConfResume: Not Writing RESUME File");
    return 0;
  }
  const resumestruct point = PointOf(tracklist, albumplaying, position);
  if (WriteResumeFile(filename, point)) {
    Log("tracknum=", point.tracknum);
    Log("albumplaying=", point.albumplaying);
    Log("albumname=", point.albumname);
    Log("position=", point.position);
    if (!point.order.empty()) Log("order=", point.order);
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
  const int position = ResumedPosition(point, ResAlbumSelected);
  if (position == 0) {
    Log("Resume Album Failed");
    return;
  }
  Log("Resume Album Verified");
  CentreStripAt(position);
  // A track number beyond the album is PlayAlbum's to catch: it then starts the album at its first track,
  // and a position beyond the track plays the track from its start.
  const int seconds = ReadPosition(point.position);
  if (seconds > 0) Log("Resume Position: ", seconds);
  PendResume(ResTrackNum, seconds);
}

void KeepResumePoint(const std::vector<trackstruct>& tracklist, playerstruct& player, Clock::time_point now) {
  const enumPlayStatus status = Playing;
  if (status == STOPPED) {
    if (!keeping) return;
    RemoveResumeFile("resume.conf");
    keeping = false;
    Log("Resume point removed: playback stopped");
    return;
  }
  // A finished track is the next pass's to move on from; a resume is not under way before the loop.
  if ((status != PLAYING && status != PAUSED) || tracklist.empty()) return;
  if (status == PAUSED) {
    if (!keeping || !keptPaused || !SameTrack(kept) || keptSeeks != SeekCount) KeepPoint(tracklist, player, now, true);
    return;
  }
  keptPaused = false;  // the next pause is written again
  if (!keeping || now >= NextResumeKeep()) KeepPoint(tracklist, player, now, false);
}

// Only a playing track's point moves with the clock: a paused one was written as it paused.
Clock::time_point NextResumeKeep() {
  return keeping && Playing == PLAYING ? keptAt + KeepEvery : Clock::time_point();
}

void ResetResumeKeeping() {
  keeping = keptPaused = false;
  keptAt = Clock::time_point();
  kept = resumestruct();
}
