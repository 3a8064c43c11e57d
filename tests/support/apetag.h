// APEv2 cover pictures written into tracks with TagLib, for the tests of covers inside WavPack and
// MP3 files (the tools that make the tracks write no APE pictures).
#pragma once

#include <string>
#include <vector>

struct ApePicture {
  std::string kind;                  // "Front", "Back", ...: the item is "Cover Art (<kind>)"
  std::vector<unsigned char> bytes;  // the picture
  std::string name = "cover.jpg";    // the file name stored in front of the picture
};

// Adds the pictures to the track's APEv2 tag (made when it has none), each as the binary item
// "Cover Art (<kind>)" holding its name, a zero byte and the picture. A .wv or .mp3 track; an MP3
// keeps its ID3v2 tag. False when TagLib cannot open or save the file.
bool WriteApePictures(const std::string& track, const std::vector<ApePicture>& pictures);
