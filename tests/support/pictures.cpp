/*
 * Makes the images and tracks that cover tests read, in two ways. Small pictures and tracks come
 * from shell commands, with paths and colours quoted and a nonzero exit recorded as a fatal test
 * failure. The large PNG is assembled in memory: chunks are appended in file order, and one packed
 * row is fed to zlib again and again.
 */
#include "pictures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "testsupport.h"

namespace {

// Inside single quotes the shell treats everything but the quote itself literally, so each quote
// closes the string, adds an escaped one and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Writes the highest byte first, the order PNG requires: 300 becomes 00 00 01 2C.
void Put32(std::vector<unsigned char>& out, unsigned long value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  Put32(png, data.size());
  // The checksum covers the type and the data but not the length, so those two are joined first.
  std::vector<unsigned char> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, crc32(0, body.data(), static_cast<uInt>(body.size())));
}

}  // namespace

void MakePicture(const std::string& path, const std::string& colour, int size) {
  const std::string side = std::to_string(size);
  const std::string cmd = "convert -size " + side + "x" + side + " " + Quote("xc:" + colour) + " " + Quote(path);
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

std::vector<unsigned char> HugePng(unsigned width, unsigned height) {
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> ihdr;
  Put32(ihdr, width);
  Put32(ihdr, height);
  ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0});  // one bit of grey, no interlace
  Chunk(png, "IHDR", ihdr);
  // One filter byte, then the pixels packed eight to a byte and rounded up: a width of 20 gives 1
  // + 27 / 8 = 4 bytes.
  std::vector<unsigned char> row(1 + (width + 7) / 8, 0xFF);
  row[0] = 0;  // filter type none
  std::vector<unsigned char> idat(1 << 20);
  z_stream z = {};
  deflateInit(&z, 9);
  std::vector<unsigned char> deflated;
  // Runs height + 1 times: the extra pass has no input and only tells zlib to finish the stream.
  for (unsigned y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = last ? nullptr : row.data();
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      z.next_out = idat.data();
      z.avail_out = static_cast<uInt>(idat.size());
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      // Only the filled part of the buffer is kept. A completely full buffer may mean that more
      // output is pending, so the loop then calls deflate again.
      deflated.insert(deflated.end(), idat.data(), idat.data() + (idat.size() - z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  Chunk(png, "IDAT", deflated);
  Chunk(png, "IEND", {});
  return png;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  ASSERT_TRUE(out.good()) << "cannot write " << path;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void MakeCoverTrack(const std::string& path, int track, const std::vector<std::string>& pictures) {
  std::string cmd = Quote(SourceDir() + "/tools/make-cover-track.sh") + " " + Quote(path) + " " + std::to_string(track);
  for (const std::string& picture : pictures) cmd += " " + Quote(picture);
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}
