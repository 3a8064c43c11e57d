// Pixel forms of the pictures the image cache keeps (gui/imagecache.h).
#pragma once

#include <SDL.h>

// An exact copy: same pixel format and palette, same pixels (alpha included),
// same colour key and surface alpha. Null when it cannot be made.
SDL_Surface* CopySurface(SDL_Surface* src);

// `decoded` scaled to w x h by resizeImage, which frees the picture it is given:
// the extra reference leaves `decoded` to its owner.
SDL_Surface* ScaledFrom(SDL_Surface* decoded, int w, int h);

// The scaler works on 8- and 32-bit pictures; any other depth it first copies,
// on every call, into a 32-bit picture of its own (bytes red, green, blue, alpha)
// with a plain blit, so keyed pixels stay transparent black. For a 1000 x 1000
// cover that copy costs far more than the scaling, so a decoded picture is kept
// as that very copy, made once: true for a picture the scaler would copy.
bool ScalerCopies(const SDL_Surface* pic);

// The picture the scaler would copy `decoded` into. It carries the decoded
// picture's colour key (without RLE: it is only read, never blitted), so that
// resizeImage keys every scaled picture as it keys one made from the decoded
// picture itself. Frees `decoded`; null when the copy cannot be made.
SDL_Surface* ScalerInput(SDL_Surface* decoded);

// A picture with no see-through pixel and no colour key in the opaque form
// (32-bit without alpha, in the window's byte order, so drawing it is a row
// copy), `pic` freed; any other picture as it is.
SDL_Surface* OpaqueWhenItIs(SDL_Surface* pic);
