// Writes pictures into a WavPack or MP3 track's APEv2 tag, for the end-to-end tests:
//   ape-cover TRACK KIND:PICTURE ...
// KIND names the item "Cover Art (KIND)" (Front, Back, ...).
#include <cstdio>
#include <fstream>
#include <iterator>

#include "apetag.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ape-cover TRACK KIND:PICTURE ...\n");
    return 2;
  }
  std::vector<ApePicture> pictures;
  for (int i = 2; i < argc; ++i) {
    const std::string item = argv[i];
    const size_t colon = item.find(':');
    std::ifstream in(item.substr(colon + 1), std::ios::binary);
    if (colon == std::string::npos || !in) {
      std::fprintf(stderr, "ape-cover: cannot read %s\n", argv[i]);
      return 1;
    }
    pictures.push_back({item.substr(0, colon), {std::istreambuf_iterator<char>(in), {}}});
  }
  if (WriteApePictures(argv[1], pictures)) return 0;
  std::fprintf(stderr, "ape-cover: cannot write the APE tag of %s\n", argv[1]);
  return 1;
}
