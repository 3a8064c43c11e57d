// Decode-ahead: which albums are decoded ahead of the strip and in what order,
// and that a strip step over them then finds every cover ready (no decode on
// the drawing thread).
#include "gui/decodeahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gui/imagecache.h"
#include "library/strip.h"
#include "testsupport.h"

namespace {

// Albums A to L padded as start-up leaves the strip's list.
std::vector<std::string> Albums() {
  std::vector<std::string> albums;
  for (char c = 'A'; c <= 'L'; ++c) albums.push_back(std::string(1, c));
  return PaddedAlbumList(albums);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += n;
  return out;
}

TEST(AlbumsAhead, DirectionOfTravelFirstThenTheOtherEndAndNeverStubs) {
  struct Case {
    int current, direction;
    const char* expected;
  } cases[] = {
      // Slots show entries current-1 .. current+5: at 4 that is A..G.
      {4, 1, "HIJKL"},    // six to the right, only five albums there; two to the left are stubs
      {8, -1, "DCBAL"},  // E..K shown: left first, then two to the right
      {6, 0, "JBKAL"},   // C..I shown, a jump: both sides in turn
      {5, 1, "IJKLA"},
      {9, 1, "ED"},      // the right end reached: only what lies behind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " towards " + std::to_string(c.direction));
    EXPECT_EQ(Joined(AlbumsAhead(Albums(), c.current, c.direction)), c.expected);
  }
}

TEST(DecodeAhead, StepOverCoversDecodedAheadDecodesNothing) {
  OpenTestWindow();
  ClearImageCache();
  ScratchDir dir;
  std::vector<std::string> albums;
  const char* colours[] = {"#c81e1e", "#1ec81e", "#1e1ec8", "#c8c81e", "#1ec8c8", "#c81ec8", "#808080",
                           "#401010", "#104010", "#101040"};
  for (int a = 0; a < 10; ++a) {
    const std::string album = dir / ("album" + std::to_string(a));
    MakeDirs(album);
    const std::string cmd = std::string("convert -size 300x300 xc:'") + colours[a] + "' PNG24:" + album + "/cover.png";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    albums.push_back(album);
  }
  const std::vector<std::string> list = PaddedAlbumList(albums);
  const int sizes[] = {80, 100, 120, 160, 120, 100, 80};
  std::vector<buttonstruct> strip;
  for (int s : sizes) strip.push_back(buttonstruct(BuildRect(0, 0, s, s), "none", "none", ACTIONCOVER1, false));

  // At 4 the strip shows albums 0..6; ahead to the right are 7, 8 and 9.
  PrefetchStrip(list, 4, 1, strip);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (GetImageCacheStats().aheadDecodes < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  StopDecodeAhead();  // also waits for the scaling of the last one
  ASSERT_EQ(GetImageCacheStats().aheadDecodes, 3u);
  for (int a = 7; a < 10; ++a) {
    for (int s : {80, 100, 120, 160}) {
      SDL_Surface* pic = CachedScaledImage(list[3 + a] + "/cover.png", s, s);
      ASSERT_NE(pic, nullptr);
      SDL_FreeSurface(pic);
    }
  }
  const ImageCacheStats stats = GetImageCacheStats();
  EXPECT_EQ(stats.decodes, 0u);
  EXPECT_EQ(stats.hits, 12u);
  ClearImageCache();
}

}  // namespace
