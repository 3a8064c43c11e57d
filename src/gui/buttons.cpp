// Buttons: rectangles, hit tests and drawing of a button list.
#include "gui/buttons.h"

#include <algorithm>

#include "gui/draw.h"
#include "gui/imagecache.h"
#include "host/log.h"
#include "library/tracks.h"

namespace {
const char* const NoCoverPicture = "gfx/nocover.png";
const int CaptionR = 250, CaptionG = 250, CaptionB = 250;

struct Caption {
  const char* text;
  int x, y;
};

void DrawCaptions(SDL_Surface* pic, const Caption* captions, int count) {
  for (int i = 0; i < count; ++i) {
    DrawText(pic, captions[i].text, captions[i].x, captions[i].y, CaptionR, CaptionG, CaptionB);
  }
}

// The large centre slot explains what is missing and names the album.
void DrawCentreNotice(SDL_Surface* pic, const std::string& albumdir) {
  static const Caption heading[] = {{"No cover", 37, 5}, {"art found", 35, 20}};
  static const Caption advice[] = {
      {"Need cover.jpg", 20, 116}, {"or cover.png", 20, 128}, {"in Album directory", 20, 140}};
  // LoadFont changes the one font that all text drawing shares, so the order counts: heading and
  // names are drawn at 16, the advice after the switch to 12.
  LoadFont(16);
  DrawCaptions(pic, heading, 2);
  const int margin = 5;
  // Band and album names vary in length, so they are cut to the slot less both margins: 160 - 2 *
  // 5 = 150 pixels.
  DrawTextFitted(pic, BandName(albumdir), margin, 55, pic->w - 2 * margin, CaptionR, CaptionG, CaptionB);
  DrawTextFitted(pic, AlbumName(albumdir), margin, 75, pic->w - 2 * margin, CaptionR, CaptionG, CaptionB);
  LoadFont(12);
  DrawCaptions(pic, advice, 3);
}

// Writes the missing-cover notice onto the placeholder, already scaled to the button.
void DrawNoCoverNotice(SDL_Surface* pic, const buttonstruct& button) {
  if (button.rect.w == 160) {
    DrawCentreNotice(pic, button.imagedown);
    return;
  }
  // Position for any width not matched below, such as an 80 pixel slot.
  Caption notice = {"No cover", 10, 30};
  if (button.rect.w == 100) notice = {"No cover", 20, 40};
  if (button.rect.w == 120) notice = {"No cover", 30, 50};
  LoadFont(12);
  DrawCaptions(pic, &notice, 1);
}

bool ShowsCover(const buttonstruct& button, const std::string& name) {
  // The range test relies on ACTIONCOVER1 to ACTIONCOVER7 keeping consecutive values in the enum.
  const bool slot = (button.action >= ACTIONCOVER1 && button.action <= ACTIONCOVER7) || button.action == ACTIONPLAYING;
  return slot && !IsProgramArtwork(name);
}

void DrawButton(SDL_Surface* screensurf, const buttonstruct& button, bool ImageUpOnly) {
  // On cover buttons imagedown is an album folder, not a picture, so they need ImageUpOnly once
  // their status is set.
  const std::string& name = (!ImageUpOnly && button.status) ? button.imagedown : button.imageup;
  if (name == "none") return;
  const bool cover = ShowsCover(button, name);
  bool pending = false;
  // Passing &pending lets the cache return null and leave a slow decode to the worker; with
  // nullptr the picture is decoded during this call. The flag's value is not needed, as null
  // already leads to the placeholder.
  SDL_Surface* pic = CachedScaledImage(name, button.rect.w, button.rect.h, cover ? &pending : nullptr);
  // A cover still being decoded, or one that cannot be shown, leaves no hole:
  // the bare placeholder stands in (the decode-ahead worker asks for a redraw).
  if (!pic && cover) pic = CachedScaledImage(NoCoverPicture, button.rect.w, button.rect.h);
  if (!pic) return;
  // The test is on the button's own picture name, so a placeholder standing in for a pending cover
  // stays without captions. Writing on pic is fine because the cache hands out copies.
  if (name == NoCoverPicture) DrawNoCoverNotice(pic, button);
  DrawImage(pic, 0, 0, button.rect.w, button.rect.h, screensurf, button.rect.x, button.rect.y, 255);
  SDL_FreeSurface(pic);
}
}  // namespace

SDL_Rect BuildRect(int x, int y, int w, int h) {
  SDL_Rect rect = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                   static_cast<Uint16>(h)};
  return rect;
}

// Edges do not count as hits: with x = 10 and w = 20, only 11 to 29 match.
int CheckPointInRect(const SDL_Rect* rect, int pointx, int pointy) {
  if (!rect) return 0;
  int left = rect->x, top = rect->y;
  int right = left + static_cast<int>(rect->w), bottom = top + static_cast<int>(rect->h);
  return (left < pointx && pointx < right && top < pointy && pointy < bottom) ? 1 : 0;
}

// Every button under the point gets its status set, and the last one in the list decides the
// action. Status stays set until something such as ButtonsUp clears it.
enumbuttonaction CheckButtons(std::vector<buttonstruct>& buttonlist, int buttonx, int buttony) {
  enumbuttonaction result = ACTIONNONE;
  for (buttonstruct& button : buttonlist) {
    if (!CheckPointInRect(&button.rect, buttonx, buttony)) continue;
    result = button.action;
    button.status = true;
    Log("CheckButtons: Button Status Set To:", static_cast<int>(button.status));
  }
  return result;
}

void DrawCoverSized(SDL_Surface* screensurf, const std::string& picture, int x, int y, int side,
                    const std::vector<int>& sides) {
  if (picture == "none" || side <= 0 || sides.empty()) return;
  int kept = 0;
  // With sides 80, 100, 120 and 160, a side of 110 picks 120 and is scaled down; 170 finds none
  // and enlarges 160.
  for (int s : sides) {
    if (s >= side && (kept == 0 || s < kept)) kept = s;
  }
  if (kept == 0) kept = *std::max_element(sides.begin(), sides.end());
  bool pending = false;
  SDL_Surface* pic = IsProgramArtwork(picture) ? nullptr : CachedScaledImage(picture, kept, kept, &pending);
  if (!pic) pic = CachedScaledImage(NoCoverPicture, kept, kept);
  if (!pic) return;
  // resizeImage frees the old surface and may leave pic null, hence the checks after it.
  if (side != kept) resizeImage(pic, side, side);
  if (pic) DrawImage(pic, 0, 0, side, side, screensurf, x, y, 255);
  if (pic) SDL_FreeSurface(pic);
}

void ButtonsUp(std::vector<buttonstruct>& buttonlist) {
  for (buttonstruct& button : buttonlist) button.status = false;
}

// The flip happens once after the whole list, even for an empty one.
void DrawButtons(SDL_Surface* screensurf, const std::vector<buttonstruct>& buttonlist, bool ImageUpOnly) {
  for (const buttonstruct& button : buttonlist) DrawButton(screensurf, button, ImageUpOnly);
  SDL_Flip(screensurf);
}
