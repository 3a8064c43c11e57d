// The notice over the album strip's place while a long scan runs: that the music folder is being
// scanned and how many albums it has found so far.
#pragma once

#include <SDL.h>

struct ScanningNotice {
  SDL_Surface* under = nullptr;  // what the notice covers, kept to put back
};

// Draws the notice with the count onto target and shows it; each call replaces the last one's text.
void ShowScanningNotice(ScanningNotice& notice, SDL_Surface* target, int albums);
// Puts back what the notice covered and shows it; nothing when no notice is shown.
void RemoveScanningNotice(ScanningNotice& notice, SDL_Surface* target);
