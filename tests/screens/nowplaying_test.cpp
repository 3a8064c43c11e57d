// The information area of the main screen: an untagged album shows its file and folder names.
#include "screens/nowplaying.h"

#include <vector>

#include "playback/state.h"
#include "screens/paint.h"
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

namespace {

std::vector<trackstruct> Tracks(int count) {
  std::vector<trackstruct> list;
  for (int i = 1; i <= count; ++i) {
    list.emplace_back("/m/B/A/" + std::to_string(i) + ".mp3", "Song " + std::to_string(i), "B", "A", i, 30);
  }
  return list;
}

// The track at the middle of each of the six lines, -1 for a line without one.
std::vector<int> Lines() {
  std::vector<int> tracks;
  for (int line = 0; line < 6; ++line) tracks.push_back(TrackLineAt(400, 230 + line * TrackLineHeight + 9));
  return tracks;
}

}  // namespace

// Each step: scroll by some lines (0: none), the current track set, the list painted; then the track
// under each line.
TEST_F(NowPlayingTest, TheListScrollsWithinTheAlbumAndATapFindsTheLineShown) {
  struct Step {
    int tracks, current, scroll;
    bool scrolled;
    std::vector<int> lines;
  } steps[] = {
      {9, 0, 0, false, {0, 1, 2, 3, 4, 5}},
      {9, 0, 2, true, {2, 3, 4, 5, 6, 7}},
      {9, 0, 5, true, {3, 4, 5, 6, 7, 8}},    // no further than the last track
      {9, 0, -1, true, {2, 3, 4, 5, 6, 7}},
      {9, 4, 0, false, {2, 3, 4, 5, 6, 7}},   // a new current track shown: the list stays
      {9, 8, 0, false, {6, 7, 8, -1, -1, -1}},  // one not shown: back to its block
      {9, 8, -9, true, {0, 1, 2, 3, 4, 5}},
      {6, 0, 0, false, {0, 1, 2, 3, 4, 5}},
      {6, 0, 1, false, {0, 1, 2, 3, 4, 5}},   // no more tracks than lines: nothing to scroll
      {3, 1, 1, false, {0, 1, 2, -1, -1, -1}},
  };
  for (const Step& s : steps) {
    const std::vector<trackstruct> list = Tracks(s.tracks);
    EXPECT_EQ(ScrollTrackList(list, s.scroll), s.scrolled) << s.tracks << " tracks, by " << s.scroll;
    if (TrackNum != s.current) {
      TrackNum = s.current;
      FollowCurrentTrack();
    }
    DrawNowPlaying(list);
    EXPECT_EQ(Lines(), s.lines) << s.tracks << " tracks, by " << s.scroll << ", current " << s.current;
  }
  EXPECT_EQ(TrackLineAt(219, 230 + 9), -1) << "left of the list";
  ClearInfoArea();
  EXPECT_EQ(Lines(), std::vector<int>(6, -1)) << "no list shown";
  EXPECT_FALSE(ScrollTrackList(Tracks(9), 1)) << "no list shown";
}
