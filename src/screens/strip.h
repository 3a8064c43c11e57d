// The album strip on the main screen: its cover buttons and arrows, and their painting.
#pragma once
#include <vector>

#include "gui/buttons.h"
#include "library/covers.h"

// Gives the cover buttons the pictures of the slots (and the placeholder's album folder).
void SetCoverButtons(const std::vector<coverslot>& slots, std::vector<buttonstruct>& CoverList);
// The cover buttons drawn; with albums starting where they were left, each cover of an album with a
// kept place carries a band showing how far it got (shown with the caller's next flip).
void DrawCovers(const std::vector<buttonstruct>& CoverList);
// The strip band repainted: its background, the covers of CoverSlots and the arrows for AlbumSelected.
void DrawStrip(std::vector<buttonstruct>& CoverList, std::vector<buttonstruct>& NavList);
