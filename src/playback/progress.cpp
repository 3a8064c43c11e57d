// The progress bar's state and seeking within the track.
#include "playback/progress.h"

#include <algorithm>

#include "host/log.h"
#include "playback/changes.h"
#include "playback/state.h"

progressbar Bar{0, 0, 0, 0};
unsigned int SeekCount = 0;

namespace {

const progressbar Erased{1, 0, 0, 0};

// Share of the track played, 0 to 1, counted in whole seconds. No known length (0) gives a full bar
// once a whole second has played; a position the library reported as negative arrives here very
// large and fills the bar as well.
float PlayedFraction() {
  const float filled = static_cast<float>(TrackPosition / 1000) / TrackLength;
  if (!(filled > 0)) return 0;  // also 0 / 0
  return std::min(filled, 1.0f);
}

}  // namespace

void TrackPos(playerstruct& player, enumprogressmode mode) {
  TrackPosition = static_cast<unsigned int>(PlayerPosition(player));
  if (mode == PROGRESS_ERASE) {
    Bar = Erased;
  } else {
    const enumPlayStatus now = Playing;
    Bar = now == PAUSED     ? progressbar{PlayedFraction(), 200, 0, 0}
          : now == NOOUTPUT ? progressbar{PlayedFraction(), 120, 120, 120}
                            : progressbar{PlayedFraction(), 0, 200, 0};
  }
  MarkPlayChanged(PLAYCHANGE_POSITION);
}

void SeekToShare(playerstruct& player, float percent) {
  // The click area reaches a few pixels past both ends of the bar: SeekToSecond keeps the target
  // inside the track.
  Log("Percent Clicked: ", percent);
  SeekToSecond(player, static_cast<int>(TrackLength * percent));
}

void SeekToSecond(playerstruct& player, int second) {
  const int length = std::max(0, static_cast<int>(TrackLength));
  TrackPos(player, PROGRESS_ERASE);
  SeekPlayer(player, std::clamp(second, 0, length));
  ++SeekCount;
  // The main loop does not refresh the bar of a paused track.
  if (Playing != PAUSED) return;
  TrackPos(player, PROGRESS_NOW);
  Bar.erased = true;
}
