#include "playback/places.h"

#include <gtest/gtest.h>

#include "app/state.h"
#include "host/probes.h"
#include "player_recorder.h"
#include "testsupport.h"

namespace {

class AlbumPlaces : public ::testing::Test {
 protected:
  ScratchDir dir;
  playerstruct player;
  std::vector<trackstruct> tracks = {trackstruct("/m/x/01.mp3", "One", "Band", "X", 1, 200),
                                     trackstruct("/m/x/02.mp3", "Two", "Band", "X", 2, 300)};
  void SetUp() override {
    ResetGlobalState();
    recorder::Start(player);
    confprefix = dir.path + "/";
    settings.albumstart = "lastplace";
  }
  void TearDown() override { ResetGlobalState(); }
  static std::string Album(int i) { return "/m/album " + std::to_string(i); }
  // The album at strip position `position` plays its track `track` at `second`.
  void PlayAt(int position, int track, int second) {
    AlbumPlaying = static_cast<unsigned int>(position);
    TrackNum = track;
    Playing = PLAYING;
    recorder::SetTimePos(second * 1000);
  }
  std::vector<std::string> FileLines() const {
    std::vector<std::string> lines;
    const std::string text = ReadTextFile(dir / "places.conf");
    for (size_t begin = 0, end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
      lines.push_back(text.substr(begin, end - begin));
    }
    return lines;
  }
};

}  // namespace

// The most recently left album comes first; one left again moves to the front; past 1,000 the album
// left longest ago goes; an album played to its end forgets its place.
TEST_F(AlbumPlaces, TheThousandMostRecentlyLeftAreKept) {
  std::vector<std::string> albums;
  for (int i = 1; i <= 1001; ++i) albums.push_back(Album(i));
  SetStripAlbums(albums);
  std::string text = "# Ondrel album places\n";
  for (int i = 1; i <= 1000; ++i) text += "1\t" + std::to_string(i) + "\t2\t300\t" + Album(i) + "\n";
  WriteTextFile(dir / "places.conf", text);

  PlayAt(1001, 0, 42);
  NoteAlbumPlace(tracks, player);
  PlayAt(500, 1, 77);
  NoteAlbumPlace(tracks, player);
  ForgetAlbumPlace(Album(2));
  SaveAlbumPlaces(tracks, player);  // album 500 still plays: noted again, as it stands
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 1u + 999u);
  EXPECT_EQ(lines[1], "1\t77\t2\t300\t" + Album(500));
  EXPECT_EQ(lines[2], "0\t42\t2\t200\t" + Album(1001));
  EXPECT_EQ(lines[3], "1\t1\t2\t300\t" + Album(1));
  EXPECT_EQ(lines[4], "1\t3\t2\t300\t" + Album(3)) << "album 2 was played to its end";
  EXPECT_EQ(lines.back(), "1\t999\t2\t300\t" + Album(999)) << "album 1000, left longest ago, went";

  albumplacestruct place;
  ASSERT_TRUE(FindAlbumPlace(Album(1001), place));
  EXPECT_EQ(place.second, 42);
  float share = 0;
  ASSERT_TRUE(AlbumPlaceShare(Album(500), share));
  EXPECT_FLOAT_EQ(share, (1 + 77.0f / 300) / 2);
  EXPECT_FALSE(FindAlbumPlace(Album(1000), place));
}

// What is noted and when the file is written: nothing at the very start of an album, a paused album
// once, a playing one every half minute, the file at most every half minute; nothing at all while
// albums start from their beginning.
TEST_F(AlbumPlaces, NotedAndWrittenAtTheirTurns) {
  SetStripAlbums({Album(1), Album(2)});
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  PlayAt(1, 0, 0);
  KeepAlbumPlaces(tracks, player, start);
  EXPECT_FALSE(FileExists(dir / "places.conf")) << "an album at its very start has no place";

  PlayAt(1, 1, 10);
  Playing = PAUSED;
  KeepAlbumPlaces(tracks, player, start + std::chrono::seconds(1));
  EXPECT_EQ(FileLines().at(1), "1\t10\t2\t300\t" + Album(1));
  PlayAt(1, 1, 20);
  KeepAlbumPlaces(tracks, player, start + std::chrono::seconds(2));
  EXPECT_EQ(FileLines().at(1), "1\t10\t2\t300\t" + Album(1)) << "noted again before its turn";
  KeepAlbumPlaces(tracks, player, start + std::chrono::seconds(40));
  EXPECT_EQ(FileLines().at(1), "1\t20\t2\t300\t" + Album(1));

  ResetAlbumPlaces();
  std::remove((dir / "places.conf").c_str());
  settings.albumstart = "beginning";
  PlayAt(2, 1, 30);
  KeepAlbumPlaces(tracks, player, start + std::chrono::seconds(100));
  SaveAlbumPlaces(tracks, player);
  EXPECT_FALSE(FileExists(dir / "places.conf"));
  albumplacestruct place;
  EXPECT_FALSE(FindAlbumPlace(Album(2), place));
}
