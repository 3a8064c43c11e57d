#include "screens/nowplaying.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "gui/draw.h"
#include "host/probes.h"
#include "playback/progress.h"
#include "playback/sleeptimer.h"
#include "playback/state.h"
#include "playback/volume.h"
#include "screens/layout.h"
#include "screens/paint.h"

namespace {

const Colour HeadingColour{150, 150, 250};
const Colour CurrentTrackColour{50, 250, 50};
const Colour OtherTrackColour{120, 120, 200};
const int InfoLeft = 220;
const int InfoWidth = SCREEN_WIDTH - InfoLeft;
const int TracksTop = 230;
const int BlockSize = 6;
const int BarThickness = 7;
const int VolumeBandWidth = 160;  // "Volume 100%" and a margin each side
const int VolumeBandHeight = 20;

void DrawLine(const std::string& text, int y, const Colour& c) {
  DrawTextFitted(screen, text, InfoLeft, y, InfoWidth, c.r, c.g, c.b);
}

const int NoticeBandWidth = 170;
const int VolumeBandTop = ProgressY - 6;
int bandOnScreen = 0;  // the width of the band painted last; 0 for none

int BandLeft(int width) { return BarLeft + BarWidth / 2 - width / 2; }

// A short text centred on a dark band across the middle of the bar, in the heading colour. The text
// stays inside the band, which is all that is painted away when it hides.
void DrawBand(const std::string& text, int width) {
  const int left = BandLeft(width);
  const int margin = 8;
  DrawHorizLine(screen, left, left + width, VolumeBandTop, 0, 0, 0, VolumeBandHeight);
  bandOnScreen = width;
  LoadFont(16);
  const int x = left + std::max(margin, (width - TextWidth(text)) / 2);
  DrawTextFitted(screen, text, x, VolumeBandTop, left + width - margin - x, HeadingColour.r, HeadingColour.g,
                 HeadingColour.b);
}

int listTop = -1;  // the first track shown when scrolled; -1: the block of the current track
int shownFirst = 0, shownCount = 0;  // the lines on the screen

int BlockTop() { return TrackNum / BlockSize * BlockSize; }

}  // namespace

bool ScrollTrackList(const std::vector<trackstruct>& TrackList, int lines) {
  const int size = static_cast<int>(TrackList.size());
  if (shownCount == 0 || size <= BlockSize) return false;
  const int from = listTop >= 0 ? listTop : shownFirst;
  const int to = std::max(0, std::min(size - BlockSize, from + lines));
  if (to == from) return false;
  listTop = to;
  return true;
}

void FollowCurrentTrack() {
  if (listTop >= 0 && (TrackNum < listTop || TrackNum >= listTop + BlockSize)) listTop = -1;
}

int TrackLineAt(int x, int y) {
  if (!OnTrackList(x, y)) return -1;
  const int line = (y - TracksTop) / TrackLineHeight;
  return line < shownCount ? shownFirst + line : -1;
}

bool OnTrackList(int x, int y) {
  return shownCount > 0 && x >= InfoLeft && x < SCREEN_WIDTH && y >= TracksTop &&
         y < TracksTop + BlockSize * TrackLineHeight;
}

void ForgetTrackLines() { shownCount = 0; }

void DrawNowPlaying(const std::vector<trackstruct>& TrackList) {
  if (TrackNum < 0 || TrackNum >= static_cast<int>(TrackList.size())) return;
  const trackstruct& current = TrackList[TrackNum];
  ClearInfoArea();
  LoadFont(22);
  DrawLine(ShownArtist(current), 175, HeadingColour);
  DrawLine(ShownAlbum(current), 200, HeadingColour);
  LoadFont(16);
  // Tags number the lines only when the first track carries a number.
  const bool trackmeta = TrackList[0].track != 0;
  const int size = static_cast<int>(TrackList.size());
  const int startlist = listTop >= 0 ? std::max(0, std::min(listTop, size - BlockSize)) : BlockTop();
  const int endlist = std::min(startlist + BlockSize, size);
  for (int i = startlist; i < endlist; ++i) {
    const int number = trackmeta ? TrackList[i].track : i + 1;
    const std::string trackout = IntToString(number) + ". " + ShownTitle(TrackList[i]);
    DrawLine(trackout, TracksTop + TrackLineHeight * (i - startlist),
             i == TrackNum ? CurrentTrackColour : OtherTrackColour);
  }
  shownFirst = startlist;
  shownCount = endlist - startlist;
}

void DrawNowPlayingCover(std::vector<buttonstruct>& PlayList) {
  if (PlayList.empty()) return;
  if (!NowPlayingCover.empty()) PlayList[0].imageup = NowPlayingCover;
  DrawButtons(screen, PlayList, true);
}

void DrawBar() {
  // The band of a level shown before goes back to the background beneath it (below the buttons).
  if (bandOnScreen > 0) {
    const int left = BandLeft(bandOnScreen);
    DrawImage(backgnd2, left, VolumeBandTop, bandOnScreen, VolumeBandHeight, screen, left, VolumeBandTop, 255);
    DrawHorizLine(screen, left, left + bandOnScreen, ProgressY, 0, 0, 0, BarThickness);
    bandOnScreen = 0;
  }
  if (Bar.erased) DrawHorizLine(screen, BarLeft, BarLeft + BarWidth, ProgressY, 0, 0, 0, BarThickness);
  const int end = static_cast<int>(BarWidth * Bar.filled + BarLeft);
  DrawHorizLine(screen, BarLeft, end, ProgressY, Bar.r, Bar.g, Bar.b, BarThickness);
  // The level a key just set, else the wait for a sound output that went away.
  if (VolumeOnShow(std::chrono::steady_clock::now())) {
    DrawBand("Volume " + std::to_string(Volume) + "%", VolumeBandWidth);
  } else if (Playing == NOOUTPUT) {
    DrawBand("No sound output", NoticeBandWidth);
  }
}

namespace {
// Below the eject button (which ends at 426), left of the bar: two short lines.
const SDL_Rect SleepArea{2, 427, BarLeft - 4, SCREEN_HEIGHT - 427};
const int SleepLineHeight = 15;
}  // namespace

void DrawSleepLabel() {
  const SDL_Rect& a = SleepArea;
  DrawImage(backgnd2, a.x, a.y, a.w, a.h, screen, a.x, a.y, 255);
  const std::string label = SleepTimerLabel(std::chrono::steady_clock::now());
  if (label.empty()) return;
  LoadFont(13);
  const size_t split = label.find('\n');
  const std::string lines[] = {label.substr(0, split), split == std::string::npos ? "" : label.substr(split + 1)};
  for (int i = 0; i < 2; ++i) {
    DrawTextFitted(screen, lines[i], a.x + 2, a.y + i * SleepLineHeight, a.w - 2, HeadingColour.r, HeadingColour.g,
                   HeadingColour.b);
  }
}
