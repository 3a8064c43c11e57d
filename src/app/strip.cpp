// Moves of the album strip: step, first, last and the search by initial letter.
#include "app/strip.h"

#include <algorithm>

#include "gui/draw.h"
#include "host/log.h"
#include "library/covers.h"
#include "screens/paint.h"

namespace {

// Covers for the new position over a clean background, then the arrows.
void FullStripRedraw(mainstruct& m) {
  LoadCoverList(m.CoverList, DirList, static_cast<int>(AlbumSelected));
  if (backgnd) DrawImage(backgnd, 0, 0, backgnd->w, backgnd->h, screen, 0, 0, 255);
  DrawButtons(screen, m.CoverList, true);
  SetArrows(m.NavList, static_cast<int>(AlbumSelected), static_cast<int>(listsize));
  DrawButtons(screen, m.NavList, false);
}

// The first character of the path below the music folder is the letter, in either case.
bool StartsWithLetter(const std::string& entry, size_t tmpdirsize, char lower, char upper) {
  return entry.length() > tmpdirsize && (entry[tmpdirsize] == lower || entry[tmpdirsize] == upper);
}

}  // namespace

void StepLeft(mainstruct& m) {
  if (AlbumSelected < 2) return;
  AlbumSelected--;
  FullStripRedraw(m);
}

void StepRight(mainstruct& m) {
  if (AlbumSelected >= listsize - 6) return;
  AlbumSelected++;
  FullStripRedraw(m);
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
