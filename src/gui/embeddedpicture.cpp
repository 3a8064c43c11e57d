/*
 * Takes the picture held in a track file and decodes it from memory. The bytes come from the
 * preceding lookup if it still has them, else from the track, and are checked before decoding
 * starts. A step that fails sets the error text and returns null; only LoadEmbeddedPicture logs
 * it.
 */
#include "gui/embeddedpicture.h"

#include <SDL_image.h>

#include <vector>

#include "gui/picture.h"
#include "host/log.h"
#include "library/embedded.h"
#include "library/picturecheck.h"

namespace {

// Any result other than EMBEDDED_TOO_LARGE reads as no picture, so call it only after a failure.
const char* EmbeddedText(enumEmbeddedPicture found) {
  return found == EMBEDDED_TOO_LARGE ? "the picture inside is too large" : "no picture inside";
}

}  // namespace

SDL_Surface* DecodeEmbeddedPicture(const std::string& track, int side, std::string& error, PictureInfo& header) {
  std::vector<unsigned char> bytes;
  // The lookup that chose this track has read its picture just before, as a rule.
  const enumEmbeddedPicture found =
      TakeFoundPicture(track, bytes) ? EMBEDDED_FOUND : ReadEmbeddedPicture(track, bytes);
  if (found != EMBEDDED_FOUND) {
    error = EmbeddedText(found);
    return nullptr;
  }
  PictureSize size;
  const enumPictureCheck verdict = CheckPicture(bytes.data(), bytes.size(), size);
  if (verdict != PICTURE_OK) {
    error = PictureCheckText(verdict);
    return nullptr;
  }
  return DecodePicture(bytes.data(), bytes.size(), side, "", error, &header);
}

SDL_Surface* LoadEmbeddedPicture(const std::string& track) {
  std::string error;
  PictureInfo header;
  SDL_Surface* pic = DecodeEmbeddedPicture(track, 0, error, header);
  if (!pic) Log("Could not load image (", track, "). Error: ", error);
  return pic;
}
