// The information area of the main screen: an untagged album shows its file and folder names.
#include "screens/nowplaying.h"

#include <vector>

#include "playback/state.h"
#include "screens_fixture.h"

namespace {

// The screen's pixels, to compare two paintings.
std::vector<RGB> Pixels() {
  std::vector<RGB> pixels;
  for (int y = 0; y < screen->h; ++y)
    for (int x = 0; x < screen->w; ++x) pixels.push_back(PixelAt(screen, x, y));
  return pixels;
}

}  // namespace

class NowPlayingTest : public ScreenTest {
 protected:
  std::vector<RGB> Painted(const std::vector<trackstruct>& list) {
    Fill(RGB{0, 0, 0});
    TrackNum = 0;
    DrawNowPlaying(list);
    return Pixels();
  }
  void TearDown() override {
    TrackNum = 0;
    ScreenTest::TearDown();
  }
};

// The names stand in for the empty tags exactly: the painting equals that of the same tracks tagged
// with them.
TEST_F(NowPlayingTest, UntaggedTracksShowTheirFileNamesAndFolderNames) {
  const std::vector<trackstruct> untagged = {trackstruct("/m/Field/Dawn Chorus/track1.ogg", "", "", "", 0, 30),
                                             trackstruct("/m/Field/Dawn Chorus/track2.ogg", "", "", "", 0, 30)};
  const std::vector<trackstruct> named = {
      trackstruct("/m/Field/Dawn Chorus/track1.ogg", "track1", "Field", "Dawn Chorus", 0, 30),
      trackstruct("/m/Field/Dawn Chorus/track2.ogg", "track2", "Field", "Dawn Chorus", 0, 30)};
  const std::vector<trackstruct> blank = {trackstruct("/m/Field/Dawn Chorus/track1.ogg", " ", " ", " ", 0, 30),
                                          trackstruct("/m/Field/Dawn Chorus/track2.ogg", " ", " ", " ", 0, 30)};
  const std::vector<trackstruct> other = {
      trackstruct("/m/Field/Dawn Chorus/track1.ogg", "Other", "Field", "Dawn Chorus", 0, 30),
      trackstruct("/m/Field/Dawn Chorus/track2.ogg", "track2", "Field", "Dawn Chorus", 0, 30)};
  const std::vector<RGB> shown = Painted(untagged);
  EXPECT_TRUE(shown == Painted(named));
  EXPECT_TRUE(shown == Painted(blank)) << "tags of nothing but spaces count as empty";
  EXPECT_FALSE(shown == Painted(other)) << "the comparison sees a title";
}
