// Moves of the album strip: step, first, last and the search by initial letter.
#include "app/strip.h"

#include <algorithm>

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

// The first character of the path below the music folder is the letter, in either case. The stubs at
// either end hold no album and never match, however short the music folder's path.
bool StartsWithLetter(const std::string& entry, size_t tmpdirsize, char lower, char upper) {
  if (entry == "stub") return false;
  return entry.length() > tmpdirsize && (entry[tmpdirsize] == lower || entry[tmpdirsize] == upper);
}

}  // namespace

void StepLeft(mainstruct& m) {
  if (AlbumSelected < 2) return;
  AlbumSelected--;
  FullStripRedraw(m, -1);
}

void StepRight(mainstruct& m) {
  if (AlbumSelected >= listsize - 6) return;
  AlbumSelected++;
  FullStripRedraw(m, 1);
}

void StripFirst(mainstruct& m) {
  AlbumSelected = AlbumCount <= 7 ? 1 : 4;
  Log("SDLK_HOME: AlbumSelected=", AlbumSelected, " AlbumCount=", AlbumCount);
  FullStripRedraw(m);
}

void StripLast(mainstruct& m) {
  AlbumSelected = AlbumCount <= 7 ? static_cast<unsigned int>(AlbumCount) : listsize - 9;
  Log("SDLK_END: AlbumSelected=", AlbumSelected, " AlbumCount=", AlbumCount);
  FullStripRedraw(m);
}

void LetterSearch(mainstruct& m, int k) {
  char asckeycharlower = static_cast<char>(k);
  char asckeycharupper = static_cast<char>(k - 32);
  Log("Key In-Range: ", k);
  size_t tmpsize = DirList.size();
  size_t tmpdirsize = m.MusicDir.length() + 1;
  if (AlbumSelected + 7 < tmpsize &&
      StartsWithLetter(DirList[AlbumSelected + 2], tmpdirsize, asckeycharlower, asckeycharupper)) {
    AlbumSelected++;
  } else {
    size_t tx = 2;
    while (tx < tmpsize && !StartsWithLetter(DirList[tx], tmpdirsize, asckeycharlower, asckeycharupper)) tx++;
    if (tx == tmpsize) return;
    // The match lands left of the centre; the last album cannot, so it is centred instead.
    AlbumSelected = std::min(static_cast<unsigned int>(tx - 1), static_cast<unsigned int>(AlbumCount));
  }
  FullStripRedraw(m);
}
