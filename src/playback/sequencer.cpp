// What plays: albums, tracks and the now-playing display in the information area.
#include "playback/sequencer.h"

#include <algorithm>
#include <chrono>

#include "gui/buttons.h"
#include "gui/draw.h"
#include "host/log.h"
#include "host/probes.h"
#include "library/covers.h"
#include "library/tracks.h"
#include "library/strip.h"
#include "playback/bridge.h"
#include "playback/state.h"
#include "screens/layout.h"
#include "screens/paint.h"

namespace {

// A library whose tracks all fail to play gets each of them reported finished at once, and the album
// ends would then follow each other at full speed for ever. So every album end that the library brings
// about is checked: it is silent when no track of that album played for a second or more. After three
// silent album ends in a row playback stops. The user's own choices (an album picked, the next button)
// start the count afresh.
using Clock = std::chrono::steady_clock;
const Clock::duration HeardAfter = std::chrono::seconds(1);
const int MaxSilentAlbumEnds = 3;
Clock::time_point trackStarted;
bool albumHeard = false;
int silentAlbumEnds = 0;

void StartAlbumWatch() {
  albumHeard = false;
  trackStarted = Clock::now();
}

// The current track is being left: did it play long enough to count as heard?
void LeaveTrack() {
  if (Clock::now() - trackStarted >= HeardAfter) albumHeard = true;
}

// Counts an album end; false when playback must not move on.
bool CountAlbumEnd(bool byLibrary) {
  LeaveTrack();
  if (!byLibrary || albumHeard) {
    silentAlbumEnds = 0;
    return true;
  }
  return ++silentAlbumEnds < MaxSilentAlbumEnds;
}

bool HasTrack(const std::vector<trackstruct>& TrackList, int index) {
  return index >= 0 && index < static_cast<int>(TrackList.size());
}

struct Colour {
  int r, g, b;
};
const Colour HeadingColour{150, 150, 250};
const Colour CurrentTrackColour{50, 250, 50};
const Colour OtherTrackColour{120, 120, 200};
const int InfoLeft = 220;
const int TracksTop = 230;
const int TrackLineHeight = 19;
const int BlockSize = 6;

void DrawLine(const std::string& text, int y, const Colour& c) {
  DrawText(screen, text.c_str(), InfoLeft, y, c.r, c.g, c.b);
}

// Artist and album of the current track, then the block of six tracks that holds it.
void DrawNowPlaying(const std::vector<trackstruct>& TrackList) {
  const trackstruct& current = TrackList[TrackNum];
  ClearInfoArea();
  LoadFont(22);
  DrawLine(current.artist, 175, HeadingColour);
  DrawLine(current.album, 200, HeadingColour);
  LoadFont(16);
  // Tags number the lines only when the first track carries a number.
  const bool trackmeta = TrackList[0].track != 0;
  const int startlist = TrackNum / BlockSize * BlockSize;
  const int endlist = std::min(startlist + BlockSize, static_cast<int>(TrackList.size()));
  for (int i = startlist; i < endlist; ++i) {
    const int number = trackmeta ? TrackList[i].track : i + 1;
    const std::string trackout = IntToString(number) + ". " + TrackList[i].title;
    DrawLine(trackout, TracksTop + TrackLineHeight * (i - startlist),
             i == TrackNum ? CurrentTrackColour : OtherTrackColour);
  }
}

// A folder without tracks: nothing of the previous album keeps playing or stays on show.
void StopEmptyAlbum(player_t* player, const std::string& AlbumPath) {
  Playing = STOPPED;
  TrackNum = 0;
  player_playback_stop(player);
  Log("PlayAlbum: No tracks to play in ", AlbumPath);
  if (activescreen != 0) return;
  ClearInfoArea();
  SDL_Flip(screen);
}

void LoadAndPlayAlbum(std::vector<trackstruct>& TrackList, const std::string& AlbumPath, int albumselected,
                      player_t* player, bool resume) {
  if (!resume) Playing = STOPPED;
  AlbumPlaying = static_cast<unsigned int>(albumselected);
  Log("PlayAlbum: AlbumPlaying=", AlbumPlaying, " | AlbumPath=", AlbumPath);
  if (AlbumPath == "stub") {
    Log("PlayAlbum: Ignoring 'Stub' Album");
    return;
  }
  LoadTracks(TrackList, AlbumPath);
  StartAlbumWatch();
  if (TrackList.empty()) {
    StopEmptyAlbum(player, AlbumPath);
    return;
  }
  if (resume && HasTrack(TrackList, TrackNum)) {
    Log("PlayAlbum: Resuming album from ", TrackNum);
  } else {
    // A resume point the album no longer has (it lost tracks, or another album is centred) starts it over.
    if (resume) Log("PlayAlbum: No track ", TrackNum, " in this album");
    TrackNum = 0;
    Log("PlayAlbum: Playing album from start");
  }
  PlayTrack(TrackList, player);
}

// Playback ends at an album end that cannot move on; the last track stays the current one.
void StopAtAlbumEnd(const std::vector<trackstruct>& TrackList, player_t* player, const char* reason) {
  Playing = STOPPED;
  TrackNum = std::max(0, static_cast<int>(TrackList.size()) - 1);
  silentAlbumEnds = 0;
  player_playback_stop(player);
  Log("NextTrack: ", reason);
}

// The strip moves on by one album from the centred one (wrapping to the first) and is redrawn with
// the now-playing cover.
const char* MoveStripOn(std::vector<buttonstruct>& CoverList, std::vector<buttonstruct>& PlayList) {
  const char* label = "First Album Selected:";
  if (static_cast<int>(AlbumSelected) < static_cast<int>(listsize) - 6) {
    ++AlbumSelected;
    label = "Next Album Selected:";
  } else {
    AlbumSelected = 1;
  }
  LoadCoverList(CoverList, DirList, static_cast<int>(AlbumSelected));
  if (backgnd) DrawImage(backgnd, 0, 0, backgnd->w, backgnd->h, screen, 0, 0, 255);
  DrawButtons(screen, CoverList, true);
  if (!PlayList.empty() && CoverList.size() > 3) PlayList[0].imageup = CoverList[3].imageup;
  DrawButtons(screen, PlayList, true);
  return label;
}

}  // namespace

void PlayAlbum(std::vector<trackstruct>& TrackList, std::string AlbumPath, int albumselected, player_t* player,
               bool resume) {
  silentAlbumEnds = 0;
  LoadAndPlayAlbum(TrackList, AlbumPath, albumselected, player, resume);
}

void PlayTrack(std::vector<trackstruct>& TrackList, player_t* player) {
  if (!HasTrack(TrackList, TrackNum)) {
    Log("PlayTrack: No track ", TrackNum, " in the track list");
    return;
  }
  const trackstruct& current = TrackList[TrackNum];
  if (Playing != PLAYING) {
    LeaveTrack();
    load_track(player, current.path);
    player_playback_start(player);
    trackStarted = Clock::now();
  }
  Playing = PLAYING;
  if (activescreen == 0) DrawNowPlaying(TrackList);
  TrackLength = static_cast<float>(current.length);
  Log("Set TrackLength: ", TrackLength);
}

void NextTrack(std::vector<trackstruct>& TrackList, player_t* player, std::vector<buttonstruct>& CoverList,
               std::vector<buttonstruct>& PlayList) {
  const bool byLibrary = Playing == TRACKFINISHED;
  Playing = STOPPED;
  ++TrackNum;
  if (TrackNum <= static_cast<int>(TrackList.size()) - 1) {
    PlayTrack(TrackList, player);
    return;
  }
  Log("Album Finished Playing");
  if (listsize < 7 || DirList.size() < listsize) {
    StopAtAlbumEnd(TrackList, player, "No album to move on to");
    return;
  }
  if (!CountAlbumEnd(byLibrary)) {
    StopAtAlbumEnd(TrackList, player, "No track has played in the last 3 albums, stopping");
    return;
  }
  const char* label = MoveStripOn(CoverList, PlayList);
  Log(label, AlbumSelected);
  LoadAndPlayAlbum(TrackList, DirList[AlbumSelected + 2], static_cast<int>(AlbumSelected), player, false);
  SDL_Flip(screen);
}

void PreviousTrack(std::vector<trackstruct>& TrackList, player_t* player) {
  Playing = STOPPED;
  --TrackNum;
  if (TrackNum >= 0) {
    PlayTrack(TrackList, player);
    return;
  }
  // Before the first track: it plays on, and the album carries on from there when it ends.
  TrackNum = 0;
  Log("Album Finished Playing");
}

// The digit picks a track in the current decade of the track numbers (0 counts as 10); a digit at or
// below the current number goes to the next decade, and a request beyond the album falls back to the
// digit's own track in the first decade. A digit naming no track of the album is ignored.
void JumpToTrack(std::vector<trackstruct>& TrackList, player_t* player, int TrackReq) {
  const int trackcount = static_cast<int>(TrackList.size()) - 1;
  Log("TrackCount: ", trackcount);
  if (TrackReq == 0) TrackReq = 10;
  const int FirstDecadeReq = TrackReq;
  Log("TrackReq: ", TrackReq);
  Log("TrackNum: ", TrackNum + 1);
  Log("TrackNum/10: ", TrackNum / 10);
  TrackReq += (TrackNum + 1) / 10 * 10;
  if (TrackNum + 1 >= TrackReq) TrackReq += 10;
  Log("ActualReq: ", TrackReq);
  if (TrackReq - 1 > trackcount) TrackReq = FirstDecadeReq;
  if (!HasTrack(TrackList, TrackReq - 1)) {
    Log("JumpToTrack: No track ", TrackReq, " in this album");
    return;
  }
  Playing = STOPPED;
  TrackNum = TrackReq - 1;
  Log("PlayTrack: ", TrackNum);
  PlayTrack(TrackList, player);
}
