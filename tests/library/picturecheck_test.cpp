// The look at a picture's bytes before decoding: each format whole, cut short at
// any point, padded after its end, absurdly large, or no picture at all.
#include "library/picturecheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "pictures.h"
#include "testsupport.h"

namespace {
enumPictureCheck CheckBytes(const std::vector<unsigned char>& bytes, PictureSize& size) {
  return CheckPicture(bytes.data(), bytes.size(), size);
}
}  // namespace

TEST(PictureCheck, EachFormatWholeAndCutShort) {
  ScratchDir dir;
  for (const char* name : {"plain.png", "plain.jpg", "progressive.jpg", "plain.gif", "plain.bmp"}) {
    const std::string path = dir / name;
    // Plane interlacing makes ImageMagick write a progressive JPEG, whose image data comes in
    // several scans instead of one.
    const std::string extra = std::string(name) == "progressive.jpg" ? "-interlace Plane " : "";
    // Width and height differ so that a reader that swaps them is caught.
    const std::string cmd = "convert -size 48x40 plasma:fractal " + extra + "'" + path + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::vector<unsigned char> whole = ReadBytes(path);
    PictureSize size;
    EXPECT_EQ(CheckBytes(whole, size), PICTURE_OK) << name;
    EXPECT_EQ(size.width, 48) << name;
    EXPECT_EQ(size.height, 40) << name;
    EXPECT_EQ(CheckPictureFile(path, size), PICTURE_OK) << name;
    // Padding after the end, as some taggers leave it.
    std::vector<unsigned char> padded = whole;
    padded.insert(padded.end(), 300, 0);
    EXPECT_EQ(CheckBytes(padded, size), PICTURE_OK) << name;
    // Cut anywhere past its first bytes: never taken for whole.
    for (size_t keep : {size_t(2), size_t(12), size_t(30), whole.size() / 3, whole.size() * 3 / 4, whole.size() - 1}) {
      // For a very small file a fixed length could reach the whole size. Such a cut would be no
      // cut at all, or would run past the end of the vector.
      if (keep >= whole.size()) continue;
      const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<long>(keep));
      // Which verdict a cut file gets is left open, since a cut at 2 bytes may leave no
      // recognisable header while a later one does; only PICTURE_OK is ruled out.
      EXPECT_NE(CheckBytes(cut, size), PICTURE_OK) << name << " cut to " << keep;
    }
  }
}

// A GIF's trailer byte (0x3B, ';') is common inside its colours and data: with that colour in its
// table and a run of it in the picture, some cuts end on such a byte. No cut is taken for whole.
TEST(PictureCheck, GifCutOnATrailerByteIsStillCutShort) {
  ScratchDir dir;
  const std::string path = dir / "semicolons.gif";
  const std::string cmd = "convert -size 48x40 plasma:fractal -fill '#3B3B3B' -draw 'rectangle 0,0 47,9' '" + path + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::vector<unsigned char> whole = ReadBytes(path);
  PictureSize size;
  ASSERT_EQ(CheckBytes(whole, size), PICTURE_OK);
  int on_trailer_byte = 0;
  for (size_t keep = 14; keep < whole.size(); ++keep) {
    const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<long>(keep));
    if (cut.back() == 0x3B) ++on_trailer_byte;
    EXPECT_NE(CheckBytes(cut, size), PICTURE_OK) << "cut to " << keep << " of " << whole.size();
  }
  EXPECT_GT(on_trailer_byte, 0) << "the picture holds no byte that looks like the trailer: it shows nothing";
}

TEST(PictureCheck, NoPictureAndAbsurdSizes) {
  ScratchDir dir;
  PictureSize size;
  // The two middle PNG rows bracket the limit on the pixel count: 6000 x 6000 is 36 million and
  // passes, 8000 x 8000 is 64 million and is refused. A side of zero makes it no picture, however
  // valid the rest.
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    enumPictureCheck verdict;
  } cases[] = {
      {"empty", {}, PICTURE_NOT_A_PICTURE},
      {"text", {'<', 'h', 't', 'm', 'l', '>'}, PICTURE_NOT_A_PICTURE},
      {"one byte of a jpeg", {0xFF}, PICTURE_NOT_A_PICTURE},
      {"20000 x 20000 png", HugePng(20000, 20000), PICTURE_TOO_LARGE},
      {"8000 x 8000 png, too many pixels", HugePng(8000, 8000), PICTURE_TOO_LARGE},
      {"6000 x 6000 png", HugePng(6000, 6000), PICTURE_OK},
      {"0 x 10 png", HugePng(0, 10), PICTURE_NOT_A_PICTURE},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckBytes(c.bytes, size), c.verdict) << c.what;

  MakeDirs(dir / "folder.jpg");
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
  // CheckPictureFile has to turn it down without waiting, or this test hangs.
  ASSERT_EQ(mkfifo((dir / "pipe.jpg").c_str(), 0644), 0);
  for (const char* name : {"folder.jpg", "pipe.jpg", "missing.jpg"}) {
    EXPECT_EQ(CheckPictureFile(dir / name, size), PICTURE_NOT_A_PICTURE) << name;
  }
}
