// Decode-ahead: which albums are decoded ahead of the strip and in what order,
// and what the worker hands its registered decoder. (The picture cache as that
// decoder: tests/gui/imagecache_test.cpp.)
#include "library/decodeahead.h"
#include "library/strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures.h"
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

// What a decoder was handed: the file and the sizes, one string per call.
EventJournal<std::string> handed;
int prepared = 0;

void Prepare() { ++prepared; }
void Record(const std::string& file, const std::vector<CoverSize>& sizes) {
  std::string entry = file;
  for (const CoverSize& s : sizes) entry += " " + std::to_string(s.w) + "x" + std::to_string(s.h);
  handed.Add(entry);
}

// The worker looks up each album's cover (a picture file, a track's own
// picture) and hands the file, with the sizes asked for, to the decoder the
// drawing side registered; a cover a draw waits for gets the strip's sizes and
// its own. The decoder is prepared on the starting thread, once.
TEST(DecodeAhead, HandsEachAlbumsCoverToTheRegisteredDecoder) {
  StopDecodeAhead();
  ScratchDir dir;
  for (const char* album : {"one", "two"}) {
    MakeDirs(dir / album);
    MakeTrack(dir / album + "/01.ogg", "T", "A", album, "1");
    MakePicture(dir / album + "/cover.jpg", "red");
  }
  prepared = 0;
  handed.Clear();
  const CoverDecoder drawing = SetCoverDecoder(CoverDecoder{Prepare, Record});
  PrefetchCovers({dir / "one", dir / "two"}, {CoverSize{80, 80}, CoverSize{160, 160}});
  EXPECT_TRUE(WaitUntil([] { return handed.Size() >= 2; }));
  DecodeSoon(dir / "elsewhere.png", 180, 180);
  EXPECT_TRUE(WaitUntil([] { return handed.Size() >= 3; }));
  StopDecodeAhead();
  SetCoverDecoder(drawing);
  const std::vector<std::string> expected = {dir / "one/cover.jpg 80x80 160x160", dir / "two/cover.jpg 80x80 160x160",
                                             dir / "elsewhere.png 80x80 160x160 180x180"};
  EXPECT_EQ(handed.Entries(), expected);
  EXPECT_EQ(prepared, 1);
}

}  // namespace
