#include "screens/strip.h"

#include <algorithm>
#include <cmath>

#include "gui/draw.h"
#include "library/strip.h"
#include "playback/places.h"
#include "screens/paint.h"

namespace {

// Below the strip's background picture the centre cover reaches a few rows into the screen's
// background; a cover moving away from the centre uncovers them.
const int BandHeight = 160;
const int BelowBandRows = 5;

// The place of slot `slot` (-1 ... 7): the seven cover buttons', and one more beyond each end, where a
// cover entering the strip comes from.
SDL_Rect SlotPlace(const std::vector<buttonstruct>& CoverList, int slot) {
  const int last = static_cast<int>(CoverList.size()) - 1;
  if (slot < 0) {
    SDL_Rect r = CoverList[0].rect;
    r.x = static_cast<Sint16>(2 * r.x - CoverList[1].rect.x);
    return r;
  }
  if (slot > last) {
    SDL_Rect r = CoverList[last].rect;
    r.x = static_cast<Sint16>(2 * r.x - CoverList[last - 1].rect.x + r.w - CoverList[last - 1].rect.w);
    return r;
  }
  return CoverList[slot].rect;
}

int Between(int a, int b, double f) { return static_cast<int>(std::lround(a + (b - a) * f)); }

std::vector<int> Sides(const std::vector<buttonstruct>& CoverList) {
  std::vector<int> sides;
  for (const buttonstruct& b : CoverList) sides.push_back(b.rect.w);
  return sides;
}

// The strip between two albums: every cover at its share of the way between two slots, in size too;
// covers not decoded yet show the bare placeholder until the strip rests.
void DrawStripBetween(std::vector<buttonstruct>& CoverList) {
  if (CoverList.size() < 2) return;
  if (backgnd) DrawImage(backgnd, 0, 0, backgnd->w, std::min(backgnd->h, BandHeight), screen, 0, 0, 255);
  const SDL_Rect centre = CoverList[StripCentreSlot].rect;
  if (backgnd2) {
    const int left = centre.x - centre.w, width = 3 * centre.w;
    DrawImage(backgnd2, left, BandHeight, width, BelowBandRows, screen, left, BandHeight, 255);
  }
  const std::vector<int> sides = Sides(CoverList);
  const long centreAlbum = static_cast<long>(AlbumSelected);
  const int reach = StripCentreSlot + 1;
  for (int k = -reach; k <= reach; ++k) {
    const double place = StripCentreSlot + k - StripShift;  // the fractional slot this album is drawn at
    if (place <= -1 || place >= static_cast<double>(CoverList.size())) continue;
    const int from = static_cast<int>(std::floor(place));
    const double f = place - from;
    const SDL_Rect a = SlotPlace(CoverList, from), b = SlotPlace(CoverList, from + 1);
    const coverslot cover = CoverSlotOf(EntryAt(DirList, centreAlbum + k));
    DrawCoverSized(screen, cover.picture, Between(a.x, b.x, f), Between(a.y, b.y, f), Between(a.w, b.w, f), sides);
  }
}

}  // namespace

void SetCoverButtons(const std::vector<coverslot>& slots, std::vector<buttonstruct>& CoverList) {
  // Stops at the shorter of the two, so surplus buttons keep their old pictures.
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
  if (StripShift != 0) {
    DrawStripBetween(CoverList);
  } else {
    if (backgnd) DrawImage(backgnd, 0, 0, backgnd->w, backgnd->h, screen, 0, 0, 255);
    DrawCovers(CoverList);
  }
  SetArrows(NavList, static_cast<int>(AlbumSelected), static_cast<int>(listsize));
  DrawButtons(screen, NavList, false);
}
