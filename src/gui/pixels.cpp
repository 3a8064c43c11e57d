// Pixel forms of the pictures the cache keeps: exact copies, the 32-bit form
// the scaler works in, and the opaque form drawn with a row copy.
#include "gui/pixels.h"

#include <algorithm>
#include <cstring>

#include "gui/draw.h"

namespace {

// The masks of that 32-bit form.
const bool LittleEndianPixels = SDL_BYTEORDER == SDL_LIL_ENDIAN;
const Uint32 SCALER_R = LittleEndianPixels ? 0x000000ff : 0xff000000;
const Uint32 SCALER_G = LittleEndianPixels ? 0x0000ff00 : 0x00ff0000;
const Uint32 SCALER_B = LittleEndianPixels ? 0x00ff0000 : 0x0000ff00;
const Uint32 SCALER_A = LittleEndianPixels ? 0xff000000 : 0x000000ff;

SDL_Surface* NewScalerPicture(int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, SCALER_R, SCALER_G, SCALER_B, SCALER_A);
}

// True for 24-bit pictures whose bytes are red, green, blue in that order, as the
// JPEG and PNG decoders give them.
bool IsRgb24(const SDL_PixelFormat* f) {
  return f->BitsPerPixel == 24 && f->Rmask == (LittleEndianPixels ? 0x0000ffu : 0xff0000u) &&
         f->Gmask == 0x00ff00u && f->Bmask == (LittleEndianPixels ? 0xff0000u : 0x0000ffu);
}

// What SDL's blit makes of such a picture on a zeroed RGBA picture, at a fraction
// of its cost (the blit converts each pixel through masks and shifts): bytes red,
// green, blue and an opaque alpha; a pixel of the colour key is left out, so it
// stays transparent black.
void CopyRgb24(SDL_Surface* from, SDL_Surface* to) {
  const bool keyed = (from->flags & SDL_SRCCOLORKEY) != 0;
  Uint8 kr = 0, kg = 0, kb = 0;
  SDL_GetRGB(from->format->colorkey, from->format, &kr, &kg, &kb);
  SDL_LockSurface(from);
  for (int y = 0; y < from->h; ++y) {
    const Uint8* in = static_cast<const Uint8*>(from->pixels) + y * from->pitch;
    Uint8* out = static_cast<Uint8*>(to->pixels) + y * to->pitch;
    for (int x = 0; x < from->w; ++x, in += 3, out += 4) {
      if (keyed && in[0] == kr && in[1] == kg && in[2] == kb) continue;
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 0xff;
    }
  }
  SDL_UnlockSurface(from);
}

// The form an opaque cover is kept in: 32-bit without an alpha channel, bytes
// as the window's 32-bit surface has them (X11 and SDL's own default), so that
// drawing it is a plain row copy. Drawn with per-pixel alpha, the scaled 32-bit
// picture blends every pixel through masks and shifts: over a strip position's
// 87,000 cover pixels that blend was most of a step's cost on the main thread,
// and an opaque pixel blends to itself.
const Uint32 OPAQUE_R = 0xff0000, OPAQUE_G = 0x00ff00, OPAQUE_B = 0x0000ff;

// True when every pixel of a 32-bit picture with an alpha channel is opaque.
bool AllOpaque(SDL_Surface* pic) {
  const SDL_PixelFormat* f = pic->format;
  for (int y = 0; y < pic->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pic->pixels) + y * pic->pitch);
    for (int x = 0; x < pic->w; ++x) {
      if ((row[x] & f->Amask) != f->Amask) return false;
    }
  }
  return true;
}

}  // namespace

SDL_Surface* CopySurface(SDL_Surface* src) {
  const SDL_PixelFormat* f = src->format;
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, src->w, src->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                           f->Bmask, f->Amask);
  if (!copy) return nullptr;
  if (f->palette && copy->format->palette) {
    SDL_Palette* to = copy->format->palette;
    to->ncolors = std::min(f->palette->ncolors, to->ncolors);
    std::memcpy(to->colors, f->palette->colors, to->ncolors * sizeof(SDL_Color));
  }
  if (SDL_LockSurface(src) == 0) {
    const size_t row = static_cast<size_t>(src->w) * f->BytesPerPixel;
    for (int y = 0; y < src->h; ++y) {
      std::memcpy(static_cast<Uint8*>(copy->pixels) + y * copy->pitch,
                  static_cast<const Uint8*>(src->pixels) + y * src->pitch, row);
    }
    SDL_UnlockSurface(src);
  }
  const Uint32 rle = (src->flags & SDL_RLEACCELOK) ? SDL_RLEACCEL : 0;
  SDL_SetColorKey(copy, (src->flags & SDL_SRCCOLORKEY) ? (SDL_SRCCOLORKEY | rle) : 0, f->colorkey);
  SDL_SetAlpha(copy, (src->flags & SDL_SRCALPHA) ? (SDL_SRCALPHA | rle) : 0, f->alpha);
  return copy;
}

SDL_Surface* ScaledFrom(SDL_Surface* decoded, int w, int h) {
  SDL_Surface* pic = decoded;
  ++pic->refcount;
  resizeImage(pic, w, h);
  return pic;
}

bool ScalerCopies(const SDL_Surface* pic) {
  return pic->format->BitsPerPixel != 8 && pic->format->BitsPerPixel != 32;
}

SDL_Surface* ScalerInput(SDL_Surface* decoded) {
  SDL_Surface* copy = NewScalerPicture(decoded->w, decoded->h);
  if (copy && IsRgb24(decoded->format)) {
    CopyRgb24(decoded, copy);
  } else if (copy && SDL_BlitSurface(decoded, nullptr, copy, nullptr) != 0) {
    SDL_FreeSurface(copy);
    copy = nullptr;
  }
  if (copy && (decoded->flags & SDL_SRCCOLORKEY)) SDL_SetColorKey(copy, SDL_SRCCOLORKEY, decoded->format->colorkey);
  SDL_FreeSurface(decoded);
  return copy;
}

SDL_Surface* OpaqueWhenItIs(SDL_Surface* pic) {
  const SDL_PixelFormat* f = pic->format;
  const bool eightBitChannels = f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
  if (f->BitsPerPixel != 32 || f->Amask == 0 || !eightBitChannels ||
      (pic->flags & SDL_SRCCOLORKEY) || SDL_MUSTLOCK(pic) || !AllOpaque(pic)) {
    return pic;
  }
  SDL_Surface* opaque = SDL_CreateRGBSurface(SDL_SWSURFACE, pic->w, pic->h, 32, OPAQUE_R, OPAQUE_G, OPAQUE_B, 0);
  if (!opaque) return pic;
  for (int y = 0; y < pic->h; ++y) {
    const Uint32* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pic->pixels) + y * pic->pitch);
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(opaque->pixels) + y * opaque->pitch);
    for (int x = 0; x < pic->w; ++x) {
      const Uint32 p = in[x];
      out[x] = (((p & f->Rmask) >> f->Rshift) << 16) | (((p & f->Gmask) >> f->Gshift) << 8) |
               ((p & f->Bmask) >> f->Bshift);
    }
  }
  SDL_FreeSurface(pic);
  return opaque;
}
