// A look at a picture's bytes before anything decodes it: is it a picture this
// program can show, whole, and of a size worth decoding? It reads the header and
// the end of the picture only, so the answer costs a few small reads whatever
// the picture's size.
#pragma once

#include <cstddef>
#include <string>

// The largest picture decoded: at most this many pixels a side and in all (a
// 6000 x 6000 cover; 144 MB at 32 bits). A larger one is refused from its header.
const long long MaxPictureSide = 16384;
const long long MaxPicturePixels = 36000000;

struct PictureSize {
  long long width = 0, height = 0;
};

// Why a picture cannot be shown; PICTURE_OK when it can.
enum enumPictureCheck {
  PICTURE_OK = 0,
  PICTURE_NOT_A_PICTURE,  // no file, not a plain file, empty, or not PNG, JPEG, GIF or BMP
  PICTURE_CUT_SHORT,      // its header or its end is missing
  PICTURE_TOO_LARGE,      // the header gives a size beyond the limits above
};

// The picture held in `size` bytes at `data`; fills `found` from its header when it has one.
enumPictureCheck CheckPicture(const unsigned char* data, size_t size, PictureSize& found);
// The picture in a file. Only plain files (or links to them) are opened: a
// pipe or a device named like a picture never blocks or floods the reader.
enumPictureCheck CheckPictureFile(const std::string& path, PictureSize& found);

// The file ending of the picture type the bytes start with (".png", ".jpg",
// ".gif", ".bmp"), or "" for none of them.
const char* PictureEnding(const unsigned char* data, size_t size);
// True for the JPEG markers whose segment is the frame header, which gives the picture's size
// (SOF0 to SOF15 but DHT, JPG and DAC).
bool IsJpegFrameMarker(unsigned char marker);

// The check's verdict in words, for the log.
const char* PictureCheckText(enumPictureCheck verdict);
