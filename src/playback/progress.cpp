// The progress bar under the album strip and seeking by a click on it.
#include "playback/progress.h"

#include <algorithm>

#include "gui/draw.h"
#include "playback/state.h"
#include "screens/layout.h"
#include "gui/draw.h"
#include "host/log.h"

namespace {

const int BarThickness = 7;
// The main loop's refreshes that pass by before the bar is drawn again.
const int RefreshEvery = 20;

// Share of the track played, 0 to 1, counted in whole seconds. No known length (0) gives a full bar
// once a whole second has played; a position the library reported as negative arrives here very
// large and fills the bar as well.
float PlayedFraction() {
  const float filled = static_cast<float>(TrackPosition / 1000) / TrackLength;
  if (!(filled > 0)) return 0;  // also 0 / 0
  return std::min(filled, 1.0f);
}

}  // namespace

void TrackPos(player_t* player, int mode) {
  Uint8 r = 0;
  Uint8 g = 200;
  ++timeposdelay;
  if (mode > 0) timeposdelay = 99;
  if (timeposdelay <= RefreshEvery) return;
  TrackPosition = static_cast<unsigned int>(player_get_time_pos(player));
  timeposdelay = 0;
  float BarFilled = PlayedFraction();
  if (Playing == PAUSED) {
    r = 200;
    g = 0;
  }
  if (mode == 1) {
    BarFilled = 1;
    r = g = 0;
  }
  const int end = static_cast<int>(BarWidth * BarFilled + BarLeft);
  DrawHorizLine(screen, BarLeft, end, ProgressY, r, g, 0, BarThickness);
  SDL_Flip(screen);
}

void SeekToClick(player_t* player, int x) {
  Log("action: PROGRESS: ", x);
  if (Playing != PLAYING || activescreen != 0) return;
  const float percent = static_cast<float>(x - BarLeft) / BarWidth;
  // The click area reaches a few pixels past both ends of the bar: keep the target inside the track.
  const int length = std::max(0, static_cast<int>(TrackLength));
  const int absolute = std::clamp(static_cast<int>(TrackLength * percent), 0, length);
  Log("Percent Clicked: ", percent);
  TrackPos(player, 1);
  player_playback_seek(player, absolute, PLAYER_PB_SEEK_ABSOLUTE);
}
