// Pictures for the cover tests: real files made with ImageMagick, and a real
// picture far too large to decode, made without ever holding its pixels.
#pragma once

#include <string>
#include <vector>

// A size x size picture of one colour ("#rrggbb"); the format follows the ending.
void MakePicture(const std::string& path, const std::string& colour, int size = 32);

// A whole, valid PNG of width x height white pixels at one bit each, deflated
// row by row: a 20000 x 20000 one takes about 50 KB.
std::vector<unsigned char> HugePng(unsigned width, unsigned height);

std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A track made by tools/make-cover-track.sh: OUT TRACK [KIND:PICTURE ...].
void MakeCoverTrack(const std::string& path, int track, const std::vector<std::string>& pictures = {});
