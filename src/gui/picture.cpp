// Cover decoding. JPEG goes through libjpeg-turbo's scaled decompression: a
// 1000 x 1000 cover drawn at most 180 wide is decoded at 1/4 (250 x 250), which
// skips most of the inverse DCT and writes a sixteenth of the pixels. Other
// formats go through SDL_image. Both are refused before decoding when their
// header says they would not fit the memory bound, and a large result is
// reduced (every k-th pixel, never below the sizes asked for) so that what is
// kept of it stays small.
#include "gui/picture.h"

#include <SDL_image.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "library/picturecheck.h"

namespace {

// Files of a format without a header reader are decoded only up to this size.
const size_t UnknownFileMax = 2u << 20;
// What the JPEG decoder needs besides its output and coefficients: tables and a row of blocks.
const size_t JpegWorkBytes = 1u << 20;
// The start of a file read for its header.
const size_t HeaderBytes = 64u << 10;

unsigned Big16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
unsigned Big32(const unsigned char* p) { return (Big16(p) << 16) | Big16(p + 2); }
unsigned Little16(const unsigned char* p) { return p[0] | (p[1] << 8); }
long Little32(const unsigned char* p) {
  return static_cast<int32_t>(Little16(p) | (static_cast<uint32_t>(Little16(p + 2)) << 16));
}

bool ReadJpegFrame(const unsigned char* seg, size_t len, unsigned char marker, PictureInfo& info) {
  if (len < 6) return false;
  info.h = static_cast<int>(Big16(seg + 1));
  info.w = static_cast<int>(Big16(seg + 3));
  const int comps = seg[5];
  if (comps < 1 || len < 6 + 3u * comps) return false;
  int hmax = 1, vmax = 1, sum = 0;
  for (int c = 0; c < comps; ++c) {
    const int hs = seg[7 + 3 * c] >> 4, vs = seg[7 + 3 * c] & 15;
    hmax = std::max(hmax, hs);
    vmax = std::max(vmax, vs);
    sum += hs * vs;
  }
  info.samples = static_cast<double>(sum) / (hmax * vmax);
  info.cmyk = comps == 4;
  info.progressive = (marker & 3) == 2;  // C2, C6, CA, CE
  info.jpeg = true;
  return info.w > 0 && info.h > 0;
}

// Walks the markers up to the frame header; an Adobe marker before it is noted.
bool ReadJpegInfo(const unsigned char* d, size_t n, PictureInfo& info) {
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return false;
    const unsigned char marker = d[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    i += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (marker == 0xD9 || marker == 0xDA) return false;
    const size_t len = Big16(d + i);
    if (len < 2 || i + len > n) return false;
    const unsigned char* seg = d + i + 2;
    if (marker == 0xEE && len >= 7 && std::memcmp(seg, "Adobe", 5) == 0) info.adobe = true;
    if (IsJpegFrameMarker(marker)) return ReadJpegFrame(seg, len - 2, marker, info);
    i += len;
  }
  return false;
}

bool ReadPngInfo(const unsigned char* d, size_t n, PictureInfo& info) {
  if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  info.w = static_cast<int>(std::min<unsigned>(Big32(d + 16), 1u << 30));
  info.h = static_cast<int>(std::min<unsigned>(Big32(d + 20), 1u << 30));
  return info.w > 0 && info.h > 0;
}

bool ReadBmpInfo(const unsigned char* d, size_t n, PictureInfo& info) {
  if (n < 26) return false;
  if (Little32(d + 14) == 12) {
    info.w = static_cast<int>(Little16(d + 18));
    info.h = static_cast<int>(Little16(d + 20));
  } else {
    const long w = Little32(d + 18), h = Little32(d + 22);
    info.w = static_cast<int>(std::min(std::labs(w), 1l << 30));
    info.h = static_cast<int>(std::min(std::labs(h), 1l << 30));
  }
  return info.w > 0 && info.h > 0;
}

std::string SizeText(const PictureInfo& info) {
  return std::to_string(info.w) + " x " + std::to_string(info.h);
}

// The factor a picture of w x h is reduced by: the largest that keeps both
// sides at least `side`, so that a reduced picture still covers every size it
// is drawn at; 1 for none.
int ReduceFactor(int w, int h, int side) { return side > 0 ? std::max(1, std::min(w, h) / side) : 1; }

// Every k-th pixel of every k-th row: what nearest-neighbour scaling picks from
// anyway, so the slot sizes scaled from it look as when scaled from the whole
// picture, and a 1000 x 1000 PNG is kept in 200 x 200. `pic` itself when k is
// 1 or the copy cannot be made; frees `pic` otherwise.
SDL_Surface* Reduced(SDL_Surface* pic, int side) {
  const int k = ReduceFactor(pic->w, pic->h, side);
  if (k < 2) return pic;
  const SDL_PixelFormat* f = pic->format;
  SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE, pic->w / k, pic->h / k, f->BitsPerPixel, f->Rmask,
                                          f->Gmask, f->Bmask, f->Amask);
  if (!out) return pic;
  if (f->palette && out->format->palette) {
    SDL_SetColors(out, f->palette->colors, 0, f->palette->ncolors);
  }
  const int bpp = f->BytesPerPixel;
  SDL_LockSurface(pic);
  for (int y = 0; y < out->h; ++y) {
    const Uint8* in = static_cast<const Uint8*>(pic->pixels) + static_cast<size_t>(y) * k * pic->pitch;
    Uint8* row = static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
    for (int x = 0; x < out->w; ++x) std::memcpy(row + x * bpp, in + static_cast<size_t>(x) * k * bpp, bpp);
  }
  SDL_UnlockSurface(pic);
  if (pic->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(out, SDL_SRCCOLORKEY, f->colorkey);
  SDL_FreeSurface(pic);
  return out;
}

// Masks of a 24-bit picture whose bytes are red, green, blue.
SDL_Surface* NewRgb24(int w, int h) {
  const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, little ? 0x0000ff : 0xff0000, 0x00ff00,
                              little ? 0xff0000 : 0x0000ff, 0);
}

// CMYK as the decoder gives it to red, green, blue. Files with an Adobe marker
// (Photoshop's and nearly all others) store the inks inverted: 255 is no ink.
void CmykToRgb(const unsigned char* cmyk, int w, int h, bool inverted, SDL_Surface* out) {
  for (int y = 0; y < h; ++y) {
    const unsigned char* in = cmyk + static_cast<size_t>(y) * w * 4;
    Uint8* px = static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
    for (int x = 0; x < w; ++x, in += 4, px += 3) {
      const int k = inverted ? in[3] : 255 - in[3];
      for (int c = 0; c < 3; ++c) px[c] = static_cast<Uint8>((inverted ? in[c] : 255 - in[c]) * k / 255);
    }
  }
}

struct TjCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};

SDL_Surface* DecodeJpeg(const unsigned char* data, size_t size, const PictureInfo& info, int side,
                        std::string& error) {
  std::unique_ptr<void, TjCloser> tj(tjInitDecompress());
  int w = 0, h = 0;
  JpegScaledSize(info.w, info.h, side, w, h);
  SDL_Surface* out = tj ? NewRgb24(w, h) : nullptr;
  if (!out) {
    error = "out of memory";
    return nullptr;
  }
  int status;
  if (info.cmyk) {
    std::vector<unsigned char> cmyk(static_cast<size_t>(w) * h * 4);
    status = tjDecompress2(tj.get(), data, size, cmyk.data(), w, 0, h, TJPF_CMYK, 0);
    if (status == 0) CmykToRgb(cmyk.data(), w, h, info.adobe, out);
  } else {
    status = tjDecompress2(tj.get(), data, size, static_cast<unsigned char*>(out->pixels), w, out->pitch, h,
                           TJPF_RGB, 0);
  }
  // Warnings (a few missing bytes at the end) still leave a picture, as with SDL_image.
  if (status != 0 && tjGetErrorCode(tj.get()) != TJERR_WARNING) {
    error = tjGetErrorStr2(tj.get());
    SDL_FreeSurface(out);
    return nullptr;
  }
  return Reduced(out, side);
}

// `info` gets the decoded size when the header was not read.
SDL_Surface* DecodeOther(const unsigned char* data, size_t size, int side, const std::string& typehint,
                         std::string& error, PictureInfo& info) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_Surface* pic = rw ? IMG_LoadTyped_RW(rw, 1, const_cast<char*>(typehint.c_str())) : nullptr;
  if (!pic) {
    error = SDL_GetError();
    return nullptr;
  }
  if (info.w == 0) {
    info.w = pic->w;
    info.h = pic->h;
  }
  return Reduced(pic, side);
}

std::string Ending(const std::string& file) {
  const size_t dot = file.rfind('.'), slash = file.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return file.substr(dot + 1);
}

// At most `limit` bytes from the start of the file; `bytes` is its whole size.
bool ReadStart(const std::string& file, size_t limit, std::vector<unsigned char>& data, size_t& bytes) {
  FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return false;
  bool ok = std::fseek(in, 0, SEEK_END) == 0;
  const long end = ok ? std::ftell(in) : -1;
  ok = end >= 0 && std::fseek(in, 0, SEEK_SET) == 0;
  if (ok) {
    bytes = static_cast<size_t>(end);
    data.resize(std::min(bytes, limit));
    ok = std::fread(data.data(), 1, data.size(), in) == data.size();
  }
  std::fclose(in);
  return ok;
}

}  // namespace

bool ReadPictureInfo(const unsigned char* data, size_t size, PictureInfo& info) {
  info = PictureInfo();
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(data, png, 8) == 0) return ReadPngInfo(data, size, info);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ReadJpegInfo(data, size, info);
  if (size >= 10 && std::memcmp(data, "GIF8", 4) == 0) {
    info.w = static_cast<int>(Little16(data + 6));
    info.h = static_cast<int>(Little16(data + 8));
    return info.w > 0 && info.h > 0;
  }
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ReadBmpInfo(data, size, info);
  return false;
}

void JpegScaledSize(int w, int h, int side, int& outw, int& outh) {
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  outw = w;
  outh = h;
  for (int i = 0; factors && side > 0 && i < count; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num > f.denom) continue;
    const int sw = TJSCALED(w, f), sh = TJSCALED(h, f);
    if (sw >= side && sh >= side && static_cast<long long>(sw) * sh < static_cast<long long>(outw) * outh) {
      outw = sw;
      outh = sh;
    }
  }
}

size_t DecodeBytes(const PictureInfo& info, int side) {
  const double pixels = static_cast<double>(info.w) * info.h;
  double bytes;
  if (info.jpeg) {
    int w = 0, h = 0;
    JpegScaledSize(info.w, info.h, side, w, h);
    bytes = static_cast<double>(w) * h * (info.cmyk ? 7 : 3) + JpegWorkBytes;
    // A progressive JPEG keeps every DCT coefficient (two bytes a sample) until its last scan.
    if (info.progressive) bytes += pixels * info.samples * 2;
  } else {
    // SDL_image's picture (at most four bytes a pixel), then the 32-bit copy the scaler
    // works on, unless the picture is reduced first.
    bytes = pixels * (ReduceFactor(info.w, info.h, side) > 1 ? 4 : 8);
  }
  return bytes > 1e15 ? static_cast<size_t>(1e15) : static_cast<size_t>(bytes);
}

bool FitsDecodeBound(const PictureInfo& info, int side, std::string& error) {
  if (DecodeBytes(info, side) <= DecodeBytesMax) return true;
  error = "picture of " + SizeText(info) + " pixels is too large";
  return false;
}

SDL_Surface* DecodePicture(const unsigned char* data, size_t size, int side, const std::string& typehint,
                           std::string& error, PictureInfo* header) {
  PictureInfo info;
  const bool known = ReadPictureInfo(data, size, info);
  if (!known && size > UnknownFileMax) {
    error = "picture of an unknown format larger than " + std::to_string(UnknownFileMax >> 20) + " MiB";
    return nullptr;
  }
  if (known && !FitsDecodeBound(info, side, error)) return nullptr;
  SDL_Surface* pic = info.jpeg ? DecodeJpeg(data, size, info, side, error)
                               : DecodeOther(data, size, side, typehint, error, info);
  if (header) *header = info;
  return pic;
}

SDL_Surface* DecodePictureFile(const std::string& file, int side, std::string& error, PictureInfo* header) {
  std::vector<unsigned char> data;
  size_t bytes = 0;
  if (!ReadStart(file, PictureFileMax + 1, data, bytes)) {
    error = "Couldn't open " + file;
    return nullptr;
  }
  if (bytes > PictureFileMax) {
    error = "picture file larger than " + std::to_string(PictureFileMax >> 20) + " MiB";
    return nullptr;
  }
  return DecodePicture(data.data(), data.size(), side, Ending(file), error, header);
}

bool ReadPictureFileInfo(const std::string& file, PictureInfo& info, size_t& bytes) {
  std::vector<unsigned char> data;
  if (!ReadStart(file, HeaderBytes, data, bytes)) return false;
  if (ReadPictureInfo(data.data(), data.size(), info)) return true;
  // A JPEG whose frame header lies past a large metadata block.
  if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8 || bytes <= data.size() || bytes > PictureFileMax) {
    return false;
  }
  return ReadStart(file, bytes, data, bytes) && ReadPictureInfo(data.data(), data.size(), info);
}
