// Cover pictures kept inside track files, decoded from memory.
#pragma once

#include <SDL.h>

#include <string>

// The picture inside `track` (library/embedded.h), decoded by SDL_image from the
// bytes it holds, whatever type the tag claims for them. Null when the track
// holds no picture, or one that is cut short, not a picture or too large by its
// header (refused before decoding), or one SDL_image cannot decode: logged as
// LoadImage logs a file it cannot load. Unlike the program's own artwork, a
// cover gets no transparent colour: its magenta pixels are part of it. The
// caller owns the picture. Safe to call from any thread.
SDL_Surface* LoadEmbeddedPicture(const std::string& track);

struct PictureInfo;
// The same through the cover decoder (gui/picture.h), with no log line: decoded
// to cover `side` x `side` (JPEG at a reduced DCT scale), `error` saying why
// there is none, `header` the picture's full size.
SDL_Surface* DecodeEmbeddedPicture(const std::string& track, int side, std::string& error, PictureInfo& header);
