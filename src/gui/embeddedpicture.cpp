#include "gui/embeddedpicture.h"

#include <SDL_image.h>

#include <vector>

#include "host/log.h"
#include "library/embedded.h"
#include "library/picturecheck.h"

namespace {

const char* EmbeddedText(enumEmbeddedPicture found) {
  return found == EMBEDDED_TOO_LARGE ? "the picture inside is too large" : "no picture inside";
}

SDL_Surface* Refused(const std::string& track, const char* why) {
  Log("Could not load image (", track, "). Error: ", why);
  return nullptr;
}

}  // namespace

SDL_Surface* LoadEmbeddedPicture(const std::string& track) {
  std::vector<unsigned char> bytes;
  const enumEmbeddedPicture found = ReadEmbeddedPicture(track, bytes);
  if (found != EMBEDDED_FOUND) return Refused(track, EmbeddedText(found));
  PictureSize size;
  const enumPictureCheck verdict = CheckPicture(bytes.data(), bytes.size(), size);
  if (verdict != PICTURE_OK) return Refused(track, PictureCheckText(verdict));
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* pic = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!pic) Log("Could not load image (", track, "). Error: ", SDL_GetError());
  return pic;
}
