#pragma once
#include "app/state.h"

// The status of the last browser command (0 when one opened the web page).
extern int browserflag;

// A left click at (x, y): hit-test the lists of the screen shown and act.
void HandleClick(mainstruct& m, int x, int y);
// Pauses a playing track or resumes a paused one, logging the given lines; then waits 200 ms.
void PauseToggle(mainstruct& m, const char* pauseline, const char* unpauseline);
// Copies a cover slot's picture into the now-playing button and draws it.
void ShowNowPlayingCover(mainstruct& m, int slot);
