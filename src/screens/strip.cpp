/*
 * Fills the cover buttons from the strip's slots and repaints background, covers and arrows in
 * that order, leaving the flip to the caller.
 */
#include "screens/strip.h"

#include "gui/draw.h"
#include "library/strip.h"
#include "screens/paint.h"

void SetCoverButtons(const std::vector<coverslot>& slots, std::vector<buttonstruct>& CoverList) {
  // Stops at the shorter of the two, so surplus buttons keep their old pictures.
  for (size_t i = 0; i < slots.size() && i < CoverList.size(); ++i) {
    CoverList[i].imageup = slots[i].picture;
    CoverList[i].imagedown = slots[i].album;
  }
}

void DrawStrip(std::vector<buttonstruct>& CoverList, std::vector<buttonstruct>& NavList) {
  SetCoverButtons(CoverSlots, CoverList);
  if (backgnd) DrawImage(backgnd, 0, 0, backgnd->w, backgnd->h, screen, 0, 0, 255);
  DrawButtons(screen, CoverList, true);
  SetArrows(NavList, static_cast<int>(AlbumSelected), static_cast<int>(listsize));
  DrawButtons(screen, NavList, false);
}
