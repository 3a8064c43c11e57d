#include "screens/strip.h"

#include <algorithm>

#include "gui/draw.h"
#include "library/strip.h"
#include "playback/places.h"
#include "screens/paint.h"

void SetCoverButtons(const std::vector<coverslot>& slots, std::vector<buttonstruct>& CoverList) {
  for (size_t i = 0; i < slots.size() && i < CoverList.size(); ++i) {
    CoverList[i].imageup = slots[i].picture;
    CoverList[i].imagedown = slots[i].album;
  }
}

void DrawCovers(const std::vector<buttonstruct>& CoverList) {
  DrawButtons(screen, CoverList, true);
  if (!AlbumsStartWhereLeft()) return;
  // How far an album with a kept place got: a band along the foot of its cover, filled that far.
  for (size_t slot = 0; slot < CoverList.size() && slot < StripSlots; ++slot) {
    const buttonstruct& cover = CoverList[slot];
    float share = 0;
    if (!AlbumPlaceShare(SlotEntry(DirList, AlbumSelected, static_cast<int>(slot)), share)) continue;
    const int left = cover.rect.x + 6, right = cover.rect.x + cover.rect.w - 6, top = cover.rect.y + cover.rect.h - 9;
    const int filled = left + std::max(2, static_cast<int>(static_cast<float>(right - left) * share));
    DrawHorizLine(screen, left, right, top, 0, 0, 0, 5);
    DrawHorizLine(screen, left + 1, std::min(filled, right - 1), top + 1, 50, 250, 50, 3);
  }
}

void DrawStrip(std::vector<buttonstruct>& CoverList, std::vector<buttonstruct>& NavList) {
  SetCoverButtons(CoverSlots, CoverList);
  if (backgnd) DrawImage(backgnd, 0, 0, backgnd->w, backgnd->h, screen, 0, 0, 255);
  DrawCovers(CoverList);
  SetArrows(NavList, static_cast<int>(AlbumSelected), static_cast<int>(listsize));
  DrawButtons(screen, NavList, false);
}
