// Drawing primitives: pictures (the program's own artwork magenta-keyed), unsmoothed scaling, region blits
// and solid bands written pixel by pixel.
#include "gui/draw.h"

#include <SDL_image.h>
#include <SDL_rotozoom.h>

#include <algorithm>
#include <cstdio>

#include "gui/picture.h"
#include "host/log.h"

namespace {
// The colour key for magenta in the picture's format. A palette without an
// exact magenta entry has nothing to key: SDL would pick the nearest colour
// and punch holes into the picture, so such a picture gets no key.
bool MagentaKey(SDL_Surface* img, Uint32& key) {
  key = SDL_MapRGB(img->format, 255, 0, 255);
  if (!img->format->palette) return true;
  Uint8 r, g, b;
  SDL_GetRGB(key, img->format, &r, &g, &b);
  return r == 255 && g == 0 && b == 255;
}
}  // namespace

void DrawTextInt(SDL_Surface* worksurf, int number, int x, int y, int fr, int fg, int fb) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  DrawText(worksurf, text, x, y, fr, fg, fb);
}

bool IsProgramArtwork(const std::string& file) { return file.compare(0, 4, "gfx/") == 0; }

SDL_Surface* LoadImage(std::string file) {
  if (!IsProgramArtwork(file)) {
    std::string error;
    SDL_Surface* pic = DecodePictureFile(file, 0, error);
    if (!pic) Log("Could not load image (", file, "). Error: ", error);
    return pic;
  }
  SDL_Surface* img = IMG_Load(file.c_str());
  if (!img) {
    Log("Could not load image (", file, "). Error: ", SDL_GetError());
    return nullptr;
  }
  Uint32 key;
  if (MagentaKey(img, key) && SDL_SetColorKey(img, SDL_SRCCOLORKEY | SDL_RLEACCEL, key) == -1) {
    Log("Warning: Colourkey will not be used, reason: ", SDL_GetError());
  }
  return img;
}

void matchColorKeys(SDL_Surface* src, SDL_Surface* dest) {
  if (!src || !dest) return;
  if (src->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(dest, SDL_SRCCOLORKEY, src->format->colorkey);
}

void resizeImage(SDL_Surface*& img, double newwidth, double newheight) {
  if (!img) return;
  double zoomx = newwidth / static_cast<float>(img->w);
  double zoomy = newheight / static_cast<float>(img->h);
  SDL_Surface* scaled = zoomSurface(img, zoomx, zoomy, 0);
  // The scaler gives every 8-bit copy a key, palette entry 0 when the picture had none,
  // which would punch that colour out of an unkeyed palette picture.
  if (scaled && !(img->flags & SDL_SRCCOLORKEY)) SDL_SetColorKey(scaled, 0, 0);
  matchColorKeys(img, scaled);
  SDL_FreeSurface(img);
  img = scaled;
}

SDL_Surface* CreateBlankSurface(int width, int height) {
  const SDL_Surface* video = SDL_GetVideoSurface();
  if (!video) return nullptr;
  const SDL_PixelFormat* f = video->format;
  return SDL_CreateRGBSurface(video->flags, width, height, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                              f->Amask);
}

void DrawImage(SDL_Surface* srcimg, int sx, int sy, int sw, int sh, SDL_Surface* dstimg, int dx, int dy,
               int alpha) {
  if (!srcimg || alpha == 0) return;
  if (alpha != 255) SDL_SetAlpha(srcimg, SDL_SRCALPHA, static_cast<Uint8>(alpha));
  SDL_Rect src = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(sw),
                  static_cast<Uint16>(sh)};
  SDL_Rect dst = {static_cast<Sint16>(dx), static_cast<Sint16>(dy), static_cast<Uint16>(sw),
                  static_cast<Uint16>(sh)};
  SDL_BlitSurface(srcimg, &src, dstimg, &dst);
}

void Slock(SDL_Surface* screen) {
  if (screen && SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
}

void Sulock(SDL_Surface* screen) {
  if (screen && SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
}

void DrawPixel(SDL_Surface* screen, int x, int y, Uint8 R, Uint8 G, Uint8 B) {
  if (!screen || !screen->pixels) return;
  if (x < 0 || y < 0 || x >= screen->w || y >= screen->h) return;
  Uint32 colour = SDL_MapRGB(screen->format, R, G, B);
  Uint8* row = static_cast<Uint8*>(screen->pixels) + y * screen->pitch;
  switch (screen->format->BytesPerPixel) {
    case 1:
      row[x] = static_cast<Uint8>(colour);
      break;
    case 2:
      reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(colour);
      break;
    case 3:
      row[3 * x] = static_cast<Uint8>(colour);
      row[3 * x + 1] = static_cast<Uint8>(colour >> 8);
      row[3 * x + 2] = static_cast<Uint8>(colour >> 16);
      break;
    case 4:
      reinterpret_cast<Uint32*>(row)[x] = colour;
      break;
    default:
      break;
  }
}

namespace {
// A solid rectangle x0 <= x < x1, y0 <= y < y1, clipped to the surface, filled in one call.
void FillBand(SDL_Surface* worksurf, long long x0, long long x1, long long y0, long long y1, Uint8 R, Uint8 G,
              Uint8 B) {
  if (!worksurf) return;
  x0 = std::max(x0, 0LL);
  y0 = std::max(y0, 0LL);
  x1 = std::min<long long>(x1, worksurf->w);
  y1 = std::min<long long>(y1, worksurf->h);
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect band = {static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0),
                   static_cast<Uint16>(y1 - y0)};
  SDL_FillRect(worksurf, &band, SDL_MapRGB(worksurf->format, R, G, B));
}
}  // namespace

void DrawHorizLine(SDL_Surface* worksurf, int xstart, int xstop, int ypos, Uint8 R, Uint8 G, Uint8 B,
                   int Width) {
  FillBand(worksurf, xstart, xstop, ypos, static_cast<long long>(ypos) + Width, R, G, B);
}

void DrawVertLine(SDL_Surface* worksurf, int ystart, int ystop, int xpos, Uint8 R, Uint8 G, Uint8 B,
                  int Width) {
  FillBand(worksurf, xpos, static_cast<long long>(xpos) + Width, ystart, ystop, R, G, B);
}
