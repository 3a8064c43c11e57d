// The now-playing part of the main screen: the cover, the information area and the progress bar.
#pragma once
#include <vector>

#include "gui/buttons.h"
#include "library/tracks.h"

// Artist and album of the current track, then the block of six tracks that holds it.
void DrawNowPlaying(const std::vector<trackstruct>& TrackList);
// The now-playing button with the cover of the album started last.
void DrawNowPlayingCover(std::vector<buttonstruct>& PlayList);
// The bar as the last refresh left it.
void DrawBar();
// The sleep timer's label left of the bar, or the background there when the timer is off.
void DrawSleepLabel();
