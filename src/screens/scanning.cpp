/*
 * Writes a notice over a fixed rectangle of a surface and can take it away again. The first call
 * copies the pixels beneath into notice.under; later calls put them back before writing, so counts
 * do not pile up. A non-null notice.under is what marks the notice as shown.
 */
#include "screens/scanning.h"

#include <string>

#include "gui/draw.h"

namespace {

const int TextR = 250, TextG = 250, TextB = 250;
// Where the strip's covers will be, clear of the information area below them.
SDL_Rect NoticeArea() { return SDL_Rect{150, 45, 500, 85}; }

SDL_Surface* CopyOf(SDL_Surface* target, SDL_Rect area) {
  const SDL_PixelFormat* f = target->format;
  // The copy has the target's depth and masks, so both surfaces share one pixel layout.
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                           f->Bmask, f->Amask);
  if (copy) SDL_BlitSurface(target, &area, copy, nullptr);
  return copy;
}

void PutBack(const ScanningNotice& notice, SDL_Surface* target) {
  // A fresh rectangle for each blit, because SDL_BlitSurface writes the clipped result back into
  // it.
  SDL_Rect area = NoticeArea();
  SDL_BlitSurface(notice.under, nullptr, target, &area);
}

std::string FoundText(int albums) {
  return std::to_string(albums) + (albums == 1 ? " album found so far" : " albums found so far");
}

}  // namespace

void ShowScanningNotice(ScanningNotice& notice, SDL_Surface* target, int albums) {
  if (!target) return;
  SDL_Rect area = NoticeArea();
  if (notice.under) {
    PutBack(notice, target);
  } else {
    notice.under = CopyOf(target, area);
    if (!notice.under) return;  // without a copy the notice could not be taken away again
  }
  LoadFont(32);
  DrawText(target, "Scanning for albums...", area.x + 70, area.y + 10, TextR, TextG, TextB);
  LoadFont(18);
  DrawText(target, FoundText(albums).c_str(), area.x + 140, area.y + 55, TextR, TextG, TextB);
  SDL_UpdateRect(target, area.x, area.y, area.w, area.h);
}

void RemoveScanningNotice(ScanningNotice& notice, SDL_Surface* target) {
  if (!notice.under) return;
  // A null target skips only the painting; the copy is still freed, and the next notice starts
  // with a new one.
  if (target) {
    PutBack(notice, target);
    SDL_Rect area = NoticeArea();
    SDL_UpdateRect(target, area.x, area.y, area.w, area.h);
  }
  SDL_FreeSurface(notice.under);
  notice.under = nullptr;
}
