// Decoding of cover pictures within a memory bound. A picture's size is read
// from its header before anything is decoded; a JPEG is decoded at the smallest
// DCT scale that still covers the sizes it is drawn at; a picture that would
// take more memory than the bound to decode is refused. Safe to call from any
// thread (nothing here touches the screen or shared state).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

// What a picture's header tells before decoding.
struct PictureInfo {
  int w = 0, h = 0;
  bool jpeg = false;
  bool progressive = false;  // JPEG: all coefficients are held while decoding
  bool cmyk = false;         // JPEG with four components
  bool adobe = false;        // JPEG with an Adobe marker (CMYK stored inverted)
  double samples = 3;        // JPEG: samples per pixel over all components
};

// Reads the header of a picture held in memory: PNG, JPEG, GIF and BMP.
// False for any other format or a header cut short.
bool ReadPictureInfo(const unsigned char* data, size_t size, PictureInfo& info);

// The most memory one decode may take, pixels and decoder buffers together.
const size_t DecodeBytesMax = 64u << 20;
// The largest picture file read into memory.
const size_t PictureFileMax = 32u << 20;

// Bytes decoding takes when the picture is wanted at least `side` pixels on
// both sides (0: at full size); pictures of a format without a header reader
// count by their file size.
size_t DecodeBytes(const PictureInfo& info, int side);

// False, with the reason in `error`, when decoding would take more than DecodeBytesMax.
bool FitsDecodeBound(const PictureInfo& info, int side, std::string& error);

// The side a JPEG of w x h comes out at for `side` (its width and height at the
// smallest DCT scale whose result is at least side x side, full size when none is).
void JpegScaledSize(int w, int h, int side, int& outw, int& outh);

// A decoded picture, unkeyed: 24-bit RGB for JPEG (CMYK converted), what
// SDL_image makes for the rest. A picture at least twice `side` both ways comes
// reduced (never below side x side; side 0 decodes at full size). Null with the reason in `error` when the
// bytes cannot be decoded or would take more than DecodeBytesMax.
// `typehint` is the file's ending, for formats SDL_image cannot tell by content.
// `header`, when given, receives the picture's full size.
SDL_Surface* DecodePicture(const unsigned char* data, size_t size, int side, const std::string& typehint,
                           std::string& error, PictureInfo* header = nullptr);

// The same for a file (refused when larger than PictureFileMax).
SDL_Surface* DecodePictureFile(const std::string& file, int side, std::string& error,
                               PictureInfo* header = nullptr);

// The header of a picture file, reading no more of it than needed for the
// formats ReadPictureInfo knows (the start of the file; the whole of a JPEG
// whose frame header lies deep). `bytes` is the file's size.
bool ReadPictureFileInfo(const std::string& file, PictureInfo& info, size_t& bytes);
