// The look at a picture's bytes over any input: it reads only inside the bytes
// it is given, the file check agrees with the memory check, and a picture it
// calls whole carries a size within the limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "library/picturecheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  fuzz::ScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so reading past the end is caught.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  PictureSize inMemory, inFile;
  const enumPictureCheck verdict =
      CheckPicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), inMemory);
  const std::string path = fuzz::ScratchFolder() + "picture";
  fuzz::WriteWhole(path, bytes);
  const enumPictureCheck fileVerdict = CheckPictureFile(path, inFile);
  fuzz::Check(verdict == fileVerdict && inMemory.width == inFile.width && inMemory.height == inFile.height,
              "the file and the memory check disagree", fuzz::Printable(bytes.substr(0, 64)));
  if (verdict == PICTURE_OK) {
    fuzz::Check(inMemory.width > 0 && inMemory.height > 0 && inMemory.width <= MaxPictureSide &&
                    inMemory.height <= MaxPictureSide && inMemory.width * inMemory.height <= MaxPicturePixels,
                "a whole picture with a size beyond the limits", fuzz::Printable(bytes.substr(0, 64)));
  }
  return 0;
}
