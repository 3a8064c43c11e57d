// The progress bar and seeking by a click on it.
#pragma once
#include "player.h"

// mode 0: throttled refresh; 2: redraw now; 1: erase now.
void TrackPos(player_t* player, int mode);
// The progress action for a click at x: logs, and seeks when a track plays on the main screen.
void SeekToClick(player_t* player, int x);
