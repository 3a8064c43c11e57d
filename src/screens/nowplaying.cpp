#include "screens/nowplaying.h"

#include <algorithm>
#include <string>

#include "gui/draw.h"
#include "host/probes.h"
#include "playback/progress.h"
#include "playback/state.h"
#include "screens/layout.h"
#include "screens/paint.h"

namespace {

struct Colour {
  int r, g, b;
};
const Colour HeadingColour{150, 150, 250};
const Colour CurrentTrackColour{50, 250, 50};
const Colour OtherTrackColour{120, 120, 200};
const int InfoLeft = 220;
const int InfoWidth = SCREEN_WIDTH - InfoLeft;
const int TracksTop = 230;
const int TrackLineHeight = 19;
const int BlockSize = 6;
const int BarThickness = 7;

void DrawLine(const std::string& text, int y, const Colour& c) {
  DrawTextFitted(screen, text, InfoLeft, y, InfoWidth, c.r, c.g, c.b);
}

}  // namespace

void DrawNowPlaying(const std::vector<trackstruct>& TrackList) {
  if (TrackNum < 0 || TrackNum >= static_cast<int>(TrackList.size())) return;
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

void DrawNowPlayingCover(std::vector<buttonstruct>& PlayList) {
  if (PlayList.empty()) return;
  if (!NowPlayingCover.empty()) PlayList[0].imageup = NowPlayingCover;
  DrawButtons(screen, PlayList, true);
}

void DrawBar() {
  const int end = static_cast<int>(BarWidth * Bar.filled + BarLeft);
  DrawHorizLine(screen, BarLeft, end, ProgressY, Bar.r, Bar.g, Bar.b, BarThickness);
}
