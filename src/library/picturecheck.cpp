// Reads just enough of a PNG, JPEG, GIF or BMP picture to know its size and
// that it ends as its format ends. Everything is read through one small reader,
// so a picture in memory and one in a file are checked by the same code.
#include "library/picturecheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The bytes of one picture: its length and a way to copy a range of them.
struct PictureBytes {
  size_t size;
  std::function<bool(size_t offset, unsigned char* out, size_t count)> read;
};

// How far from the end a format's end mark is looked for: encoders and taggers
// sometimes leave padding after it.
const size_t EndWindow = 4096;
// Segments walked before a JPEG's first scan; real pictures have a dozen or so.
const int MaxJpegSegments = 1024;

bool Read(const PictureBytes& bytes, size_t offset, unsigned char* out, size_t count) {
  return offset <= bytes.size && count <= bytes.size - offset && bytes.read(offset, out, count);
}

// The last bytes of the picture, at most EndWindow of them, and where they start.
std::vector<unsigned char> Tail(const PictureBytes& bytes, size_t& start) {
  const size_t count = std::min(bytes.size, EndWindow);
  start = bytes.size - count;
  std::vector<unsigned char> tail(count);
  if (!Read(bytes, start, tail.data(), count)) tail.clear();
  return tail;
}

bool TailHolds(const PictureBytes& bytes, const void* mark, size_t length, size_t after = 0) {
  size_t start = 0;
  const std::vector<unsigned char> tail = Tail(bytes, start);
  const unsigned char* m = static_cast<const unsigned char*>(mark);
  for (size_t i = tail.size(); i >= length; --i) {
    const size_t at = i - length;
    if (start + at < after) break;
    if (std::memcmp(tail.data() + at, m, length) == 0) return true;
  }
  return false;
}

long long BigEndian16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
long long BigEndian32(const unsigned char* p) {
  return (static_cast<long long>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
long long LittleEndian16(const unsigned char* p) { return p[0] | (p[1] << 8); }
long long LittleEndian32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<long long>(p[3]) << 24);
}
// BMP keeps its height signed: negative for rows stored top down.
long long LittleEndian32Signed(const unsigned char* p) {
  const long long value = LittleEndian32(p);
  return value >= (1LL << 31) ? value - (1LL << 32) : value;
}

enumPictureCheck Sized(long long width, long long height, PictureSize& found) {
  found.width = width;
  found.height = height;
  if (width <= 0 || height <= 0) return PICTURE_NOT_A_PICTURE;
  if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels) {
    return PICTURE_TOO_LARGE;
  }
  return PICTURE_OK;
}

// PNG: the IHDR chunk first, the IEND chunk last.
enumPictureCheck CheckPng(const PictureBytes& bytes, PictureSize& found) {
  unsigned char ihdr[16];
  if (!Read(bytes, 8, ihdr, sizeof ihdr) || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return PICTURE_CUT_SHORT;
  const enumPictureCheck size = Sized(BigEndian32(ihdr + 8), BigEndian32(ihdr + 12), found);
  if (size != PICTURE_OK) return size;
  static const unsigned char iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  return TailHolds(bytes, iend, sizeof iend, 8 + 25) ? PICTURE_OK : PICTURE_CUT_SHORT;
}

// JPEG: the segments from the start marker to the first scan, one of them the
// frame header with the size; the end marker after that scan.
enumPictureCheck CheckJpeg(const PictureBytes& bytes, PictureSize& found) {
  size_t pos = 2;
  bool sized = false;
  for (int segment = 0; segment < MaxJpegSegments; ++segment) {
    unsigned char head[9];
    if (!Read(bytes, pos, head, 2) || head[0] != 0xFF) return PICTURE_CUT_SHORT;
    const unsigned char marker = head[1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a segment
      pos += 2;
      continue;
    }
    if (marker == 0xD9 || !Read(bytes, pos + 2, head + 2, 2)) return PICTURE_CUT_SHORT;
    const long long length = BigEndian16(head + 2);
    if (length < 2) return PICTURE_CUT_SHORT;
    if (marker == 0xDA) {
      if (!sized) return PICTURE_CUT_SHORT;
      static const unsigned char eoi[] = {0xFF, 0xD9};
      return TailHolds(bytes, eoi, sizeof eoi, pos + 2 + length) ? PICTURE_OK : PICTURE_CUT_SHORT;
    }
    if (IsJpegFrameMarker(marker)) {
      if (length < 7 || !Read(bytes, pos + 4, head + 4, 5)) return PICTURE_CUT_SHORT;
      const enumPictureCheck size = Sized(BigEndian16(head + 7), BigEndian16(head + 5), found);
      if (size != PICTURE_OK) return size;
      sized = true;
    }
    pos += 2 + static_cast<size_t>(length);
  }
  return PICTURE_CUT_SHORT;
}

// Walks a picture's bytes from an offset on, a byte at a time or skipping, through a window read
// ahead, so that a format made of many small blocks costs a few reads rather than one a block.
class ByteWalk {
 public:
  ByteWalk(const PictureBytes& bytes, size_t pos) : bytes_(bytes), pos_(pos) {}
  bool Next(unsigned char& value) {
    if (pos_ < window_at_ || pos_ >= window_at_ + window_.size()) {
      const size_t count = pos_ < bytes_.size ? std::min(WalkWindow, bytes_.size - pos_) : 0;
      window_.resize(count);
      window_at_ = pos_;
      if (count == 0 || !Read(bytes_, pos_, window_.data(), count)) return false;
    }
    value = window_[pos_++ - window_at_];
    return true;
  }
  void Skip(size_t count) { pos_ += count; }

 private:
  static constexpr size_t WalkWindow = 16 * 1024;
  const PictureBytes& bytes_;
  size_t pos_;
  size_t window_at_ = 0;
  std::vector<unsigned char> window_;
};

// A GIF's colour table, when the flags of its screen or image say it has one: 3 bytes a colour.
size_t GifColourTable(unsigned char flags) { return flags & 0x80 ? 3u << ((flags & 7) + 1) : 0; }

// The data sub-blocks of a GIF extension or image, to their zero-length end.
bool SkipGifSubBlocks(ByteWalk& walk) {
  unsigned char length = 0;
  while (walk.Next(length) && length != 0) walk.Skip(length);
  return length == 0;
}

// GIF: the logical screen's size; its blocks walked to the trailer. The trailer byte is common in
// picture data, so a look at the last byte alone would take many a cut picture for whole.
enumPictureCheck CheckGif(const PictureBytes& bytes, PictureSize& found) {
  unsigned char screen[7];
  if (!Read(bytes, 6, screen, sizeof screen)) return PICTURE_CUT_SHORT;
  const enumPictureCheck size = Sized(LittleEndian16(screen), LittleEndian16(screen + 2), found);
  if (size != PICTURE_OK) return size;
  ByteWalk walk(bytes, 13 + GifColourTable(screen[4]));
  unsigned char block = 0, value = 0;
  while (walk.Next(block)) {
    if (block == 0x3B) return PICTURE_OK;
    if (block == 0x21) {  // an extension: its label, then its sub-blocks
      if (!walk.Next(value) || !SkipGifSubBlocks(walk)) return PICTURE_CUT_SHORT;
    } else if (block == 0x2C) {  // an image: its place and size, flags, colours, code size, data
      walk.Skip(8);
      if (!walk.Next(value)) return PICTURE_CUT_SHORT;
      walk.Skip(GifColourTable(value) + 1);
      if (!SkipGifSubBlocks(walk)) return PICTURE_CUT_SHORT;
    } else {
      return PICTURE_CUT_SHORT;
    }
  }
  return PICTURE_CUT_SHORT;
}

// BMP: the size in the information header; uncompressed rows must all be there.
enumPictureCheck CheckBmp(const PictureBytes& bytes, PictureSize& found) {
  unsigned char header[34];
  if (!Read(bytes, 0, header, sizeof header)) return PICTURE_CUT_SHORT;
  const long long height = LittleEndian32Signed(header + 22);
  const enumPictureCheck size = Sized(LittleEndian32Signed(header + 18), height < 0 ? -height : height, found);
  if (size != PICTURE_OK) return size;
  const long long offset = LittleEndian32(header + 10);
  const long long depth = LittleEndian16(header + 28), compression = LittleEndian32(header + 30);
  long long needed = offset + 1;
  if (compression == 0 || compression == 3) needed = offset + (found.width * depth + 31) / 32 * 4 * found.height;
  return needed <= static_cast<long long>(bytes.size) ? PICTURE_OK : PICTURE_CUT_SHORT;
}

enum enumPictureKind { KIND_NONE, KIND_PNG, KIND_JPEG, KIND_GIF, KIND_BMP };

// What the first bytes of a picture (`have` of them, at most 8) say it is.
enumPictureKind KindOf(const unsigned char* magic, size_t have) {
  static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (have >= 8 && std::memcmp(magic, png, 8) == 0) return KIND_PNG;
  if (have >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) return KIND_JPEG;
  if (have >= 6 && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0)) return KIND_GIF;
  if (have >= 2 && magic[0] == 'B' && magic[1] == 'M') return KIND_BMP;
  return KIND_NONE;
}

enumPictureCheck Check(const PictureBytes& bytes, PictureSize& found) {
  found = PictureSize();
  if (bytes.size == 0) return PICTURE_NOT_A_PICTURE;
  unsigned char magic[8];
  const size_t have = std::min<size_t>(bytes.size, sizeof magic);
  if (!Read(bytes, 0, magic, have)) return PICTURE_NOT_A_PICTURE;
  switch (KindOf(magic, have)) {
    case KIND_PNG: return CheckPng(bytes, found);
    case KIND_JPEG: return CheckJpeg(bytes, found);
    case KIND_GIF: return CheckGif(bytes, found);
    case KIND_BMP: return CheckBmp(bytes, found);
    case KIND_NONE: break;
  }
  return PICTURE_NOT_A_PICTURE;
}

}  // namespace

enumPictureCheck CheckPicture(const unsigned char* data, size_t size, PictureSize& found) {
  PictureBytes bytes{size, [data](size_t offset, unsigned char* out, size_t count) {
                       std::memcpy(out, data + offset, count);
                       return true;
                     }};
  return Check(bytes, found);
}

enumPictureCheck CheckPictureFile(const std::string& path, PictureSize& found) {
  found = PictureSize();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return PICTURE_NOT_A_PICTURE;
  struct stat st;
  enumPictureCheck verdict = PICTURE_NOT_A_PICTURE;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    PictureBytes bytes{static_cast<size_t>(st.st_size), [fd](size_t offset, unsigned char* out, size_t count) {
                         return pread(fd, out, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
                       }};
    verdict = Check(bytes, found);
  }
  close(fd);
  return verdict;
}

const char* PictureEnding(const unsigned char* data, size_t size) {
  switch (KindOf(data, std::min<size_t>(size, 8))) {
    case KIND_PNG: return ".png";
    case KIND_JPEG: return ".jpg";
    case KIND_GIF: return ".gif";
    case KIND_BMP: return ".bmp";
    case KIND_NONE: break;
  }
  return "";
}

const char* PictureCheckText(enumPictureCheck verdict) {
  switch (verdict) {
    case PICTURE_OK: return "a picture";
    case PICTURE_NOT_A_PICTURE: return "not a picture";
    case PICTURE_CUT_SHORT: return "cut short";
    case PICTURE_TOO_LARGE: return "too large";
  }
  return "not a picture";
}

bool IsJpegFrameMarker(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
