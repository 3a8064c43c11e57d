// Covers inside tracks on screen: decoded from memory whatever the tag says the
// bytes are, kept by the picture cache like a file, drawn with their magenta,
// and refused (logged, nothing drawn) when too large or missing.
#include "gui/embeddedpicture.h"

#include <gtest/gtest.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <string>
#include <vector>

#include "gui/imagecache.h"
#include "pictures.h"
#include "testsupport.h"

namespace {

// Stores the bytes unchanged as the front cover and mime as their label; the two are never
// compared, so a caller can make them disagree. Returns void because ASSERT_TRUE needs it, and a
// failed save ends only this helper, not the calling test.
void MakeMp3WithPicture(const std::string& path, const std::vector<unsigned char>& bytes, const char* mime) {
  MakeTrack(path, "One", "Band", "Album", "1");
  TagLib::MPEG::File file(path.c_str(), false);
  // Not deleted here: addFrame hands the frame to the tag, which frees it along with the file
  // object.
  auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
  frame->setMimeType(mime);
  frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
  // The length is passed explicitly because picture data contains zero bytes, which would cut
  // short a C string.
  frame->setPicture(TagLib::ByteVector(reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<unsigned int>(bytes.size())));
  file.ID3v2Tag(true)->addFrame(frame);
  ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2)) << path;
}

}  // namespace

class EmbeddedPictureTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  void SetUp() override {
    OpenTestWindow();
    // The cache and its counters outlive a single test; clearing both lets the tests below expect
    // absolute counts.
    ClearImageCache();
  }
  void TearDown() override { ClearImageCache(); }
};

TEST_F(EmbeddedPictureTest, DecodedFromTheTrackWhateverTheTagSays) {
  MakePicture(dir / "blue.jpg", "#0000ff", 40);
  MakeMp3WithPicture(dir / "01.mp3", ReadBytes(dir / "blue.jpg"), "image/png");  // PNG label, JPEG bytes
  MakePicture(dir / "magenta.png", "#ff00ff", 40);
  MakeCoverTrack(dir / "02.flac", 1, {"front:" + (dir / "magenta.png")});
  struct Case {
    const char* track;
    RGB colour;
  } cases[] = {{"01.mp3", {0, 0, 255}}, {"02.flac", {255, 0, 255}}};
  for (const Case& c : cases) {
    SDL_Surface* pic = LoadEmbeddedPicture(dir / c.track);
    ASSERT_NE(pic, nullptr) << c.track;
    EXPECT_EQ(pic->w, 40);
    // The centre of a 40 x 40 picture; the tolerance of 4 allows for JPEG loss in the first case.
    EXPECT_TRUE(CloseTo(PixelAt(pic, 20, 20), c.colour, 4)) << c.track << " " << PixelAt(pic, 20, 20);
    EXPECT_FALSE(pic->flags & SDL_SRCCOLORKEY) << c.track;  // a cover's magenta is part of it
    SDL_FreeSurface(pic);
  }
}

TEST_F(EmbeddedPictureTest, ThePictureCacheKeepsItLikeAFile) {
  MakePicture(dir / "green.png", "#00ff00", 200);
  MakeCoverTrack(dir / "01.ogg", 1, {"front:" + (dir / "green.png")});
  // The first 160 decodes the picture, 120 is scaled from the kept decoded one, and the second 160
  // is a hit: one decode and one hit in all.
  for (int size : {160, 120, 160}) {
    SDL_Surface* pic = CachedScaledImage(dir / "01.ogg", size, size);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->w, size);
    EXPECT_TRUE(CloseTo(PixelAt(pic, size / 2, size / 2), {0, 255, 0}, 4)) << PixelAt(pic, size / 2, size / 2);
    // Each call returns a copy the caller must free; the cache keeps its own.
    SDL_FreeSurface(pic);
  }
  const ImageCacheStats stats = GetImageCacheStats();
  EXPECT_EQ(stats.decodes, 1u);
  EXPECT_EQ(stats.hits, 1u);
}

TEST_F(EmbeddedPictureTest, RefusedPicturesAreLoggedAndNeverDecoded) {
  MakeMp3WithPicture(dir / "huge.mp3", HugePng(20000, 20000), "image/png");
  MakeTrack(dir / "bare.mp3", "One", "Band", "Album", "1");
  struct Case {
    const char* track;
    const char* why;
  } cases[] = {{"huge.mp3", "too large"}, {"bare.mp3", "no picture inside"}};
  for (const Case& c : cases) {
    StartLogCapture();
    SDL_Surface* pic = CachedScaledImage(dir / c.track, 160, 160);
    const std::vector<std::string> log = LogLines(StopLogCapture());
    EXPECT_EQ(pic, nullptr) << c.track;
    // Comparing the whole log also proves that a refused draw writes exactly one line.
    const std::vector<std::string> expected = {"Could not load image (" + (dir / c.track) + "). Error: " + c.why};
    EXPECT_EQ(log, expected);
  }
  // Still 0 after both cases, so the oversized picture is turned away before it counts as a
  // decode.
  EXPECT_EQ(GetImageCacheStats().decodes, 0u);
}
