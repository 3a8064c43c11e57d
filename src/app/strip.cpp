// Moves of the album strip: step, first, last and the search by initial letter.
#include "app/strip.h"

#include "gui/imagecache.h"
#include "gui/redraw.h"
#include "host/log.h"
#include "library/covers.h"
#include "library/decodeahead.h"

namespace {

// The covers for the new position; the strip is painted with its arrows. The
// covers just beyond it, towards `direction` first, are decoded ahead meanwhile.
void FullStripRedraw(const mainstruct& m, int direction = 0) {
  LoadCoverList(CoverSlots, DirList, static_cast<int>(AlbumSelected));
  RequestRedraw(REDRAW_STRIP);
  PrefetchStrip(DirList, static_cast<int>(AlbumSelected), direction, CoverSizes(m.CoverList));
}

void Step(mainstruct& m, int direction) {
  if (StepStrip(direction)) FullStripRedraw(m, direction);
}

}  // namespace

void StepLeft(mainstruct& m) { Step(m, -1); }

void StepRight(mainstruct& m) { Step(m, 1); }

void StripFirst(mainstruct& m) {
  CentreStripAt(FirstCentre());
  Log("SDLK_HOME: AlbumSelected=", AlbumSelected, " AlbumCount=", AlbumCount);
  FullStripRedraw(m);
}

void StripLast(mainstruct& m) {
  CentreStripAt(LastCentre());
  Log("SDLK_END: AlbumSelected=", AlbumSelected, " AlbumCount=", AlbumCount);
  FullStripRedraw(m);
}

void PushStripTo(mainstruct& m, double position) {
  const long before = static_cast<long>(AlbumSelected);
  if (MoveStripTo(position)) FullStripRedraw(m, static_cast<long>(AlbumSelected) > before ? 1 : -1);
  RequestRedraw(REDRAW_STRIP);
}

void HoldStrip(const mainstruct& m) {
  PrefetchStrip(DirList, static_cast<int>(AlbumSelected), 0, CoverSizes(m.CoverList));
}

void LetterSearch(mainstruct& m, int k) {
  Log("Key In-Range: ", k);
  if (SearchStripByLetter(m.MusicDir, static_cast<char>(k), static_cast<char>(k - 32))) FullStripRedraw(m);
}
