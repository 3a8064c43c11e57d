#include "playback/scrobble.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/state.h"
#include "host/scrobblelog.h"
#include "host/settings.h"
#include "player_recorder.h"
#include "playback/progress.h"
#include "playback/sequencer.h"
#include "playback/state.h"
#include "testsupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(PlayedEnough, HalfTheLengthOrFourMinutesWhicheverComesFirstAndNeverAtThirtySecondsOrLess) {
  const struct {
    int length;
    long long playedMs;
    bool enough;
  } cases[] = {
      {0, 3600000, false},   {30, 30000, false},    {31, 15499, false},   {31, 15500, true},
      {60, 29999, false},    {60, 30000, true},     {479, 239499, false}, {479, 239500, true},
      {481, 239999, false},  {481, 240000, true},   {36000, 240000, true}, {36000, 239999, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlayedEnough(c.length, milliseconds(c.playedMs)), c.enough) << c.length << " s after " << c.playedMs;
  }
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

trackstruct Track(const std::string& title, int length, int number) {
  trackstruct t("/music/" + title + ".mp3", title, "Artist", "Album", number, length);
  t.mbid = "mbid-" + title;
  return t;
}

class ScrobbleWatch : public testing::Test {
 protected:
  ScratchDir dir;
  playerstruct player;
  std::vector<trackstruct> TrackList{Track("one", 40, 1), Track("two", 40, 2)};
  const Clock::time_point T0 = Clock::time_point() + std::chrono::hours(10);
  const std::time_t W0 = 1700000000;

  void SetUp() override {
    ResetGlobalState();
    confprefix = dir.path + "/";
    recorder::Start(player);
    KeepScrobbleLog("Ondrel test");
  }
  void TearDown() override { ResetGlobalState(); }
  // The main loop's look at second s of the test.
  void Look(int s) { FollowPlayedTracks(TrackList, T0 + seconds(s), W0 + s); }
  void Play(int index, int s) {
    Playing = STOPPED;
    TrackNum = index;
    PlayTrack(TrackList, player);
    Look(s);
  }
  std::string Written() { return ReadTextFile(dir / ".scrobbler.log"); }
  std::string LineOf(int index, int s) {
    const trackstruct& t = TrackList[index];
    return ScrobbleLine({t.artist, t.album, t.title, t.track, t.length, W0 + s, t.mbid});
  }
};

// Track one (40 s: 20 s needed) plays 15 s, is paused 30 s, plays 4 s more: 19 s heard, so leaving it
// for track two writes nothing. Track two plays 15 s, pauses, plays 5 s: 20 s, written when it is left.
TEST_F(ScrobbleWatch, PausesDoNotCountAndATrackIsWrittenOnlyWhenLeftHavingPlayedEnough) {
  Play(0, 0);
  Look(15);
  TogglePause(player);
  Look(15);
  Look(45);
  TogglePause(player);
  Look(45);
  Look(49);
  Play(1, 49);
  EXPECT_FALSE(FileExists(dir / ".scrobbler.log"));
  Look(64);
  TogglePause(player);
  Look(64);
  TogglePause(player);
  Look(100);
  Look(105);
  EXPECT_FALSE(FileExists(dir / ".scrobbler.log")) << "written before it was left";
  StopPlayback(TrackList, player);
  Look(106);
  EXPECT_EQ(Written(), ScrobbleHeader("Ondrel test") + LineOf(1, 49));
}

// A seek forward is no listening; the same track played again from its start is a new play; the end of
// the run leaves the track playing.
TEST_F(ScrobbleWatch, SeeksAddNothingARestartCountsAnewAndTheEndOfTheRunLeavesTheTrack) {
  Play(0, 0);
  Look(5);
  SeekToSecond(player, 35);
  Look(6);
  StopPlayback(TrackList, player);
  Look(6);
  PlayLoadedTrack(player);
  Look(6);
  Look(30);
  LeavePlayedTrack(T0 + seconds(30));
  EXPECT_EQ(Written(), ScrobbleHeader("Ondrel test") + LineOf(0, 6));
}

// An untagged track is written as it is shown: its file name for the title, the folder names for the
// artist and the album.
TEST_F(ScrobbleWatch, AnUntaggedTrackIsWrittenWithItsFileAndFolderNames) {
  TrackList = {trackstruct("/music/Field/Dawn Chorus/track1.ogg", "", "", "", 0, 40)};
  Play(0, 0);
  Look(25);
  StopPlayback(TrackList, player);
  Look(26);
  EXPECT_EQ(Written(), ScrobbleHeader("Ondrel test") + ScrobbleLine({"Field", "Dawn Chorus", "track1", 0, 40, W0, ""}));
}

// The tracks of a cue sheet share one file: each is a track of its own in the log, whether the file
// plays on into the next one or a key moves there (a seek in the open file, no new load).
TEST_F(ScrobbleWatch, TheTracksOfOneFileAreWrittenEachWithItsOwnStartAndLength) {
  auto stretch = [](const std::string& title, int number, long long startms) {
    trackstruct t("/music/Whole.flac", title, "Band", "Album", number, 60);
    t.cuesplit = true;
    t.startms = startms;
    t.lengthms = 60000;
    return t;
  };
  TrackList = {stretch("one", 1, 0), stretch("two", 2, 60000), stretch("three", 3, 120000)};
  std::vector<buttonstruct> covers, playlist;
  Play(0, 0);
  Look(35);
  NextTrack(TrackList, player, covers, playlist);  // a seek to two in the open file
  ASSERT_EQ(TrackNum, 1);
  Look(36);
  Look(70);
  TrackMovedOn(TrackList, player, 1);  // the file played on into three
  Look(71);
  Look(105);
  StopPlayback(TrackList, player);
  Look(106);
  auto line = [&](int index, int s) {
    const trackstruct& t = TrackList[index];
    return ScrobbleLine({t.artist, t.album, t.title, t.track, 60, W0 + s, t.mbid});
  };
  EXPECT_EQ(Written(), ScrobbleHeader("Ondrel test") + line(0, 0) + line(1, 36) + line(2, 71));
}

TEST_F(ScrobbleWatch, WithoutTheSettingNothingIsWritten) {
  ResetScrobbleLog();
  Play(0, 0);
  Look(40);
  StopPlayback(TrackList, player);
  Look(41);
  LeavePlayedTrack(T0 + seconds(41));
  EXPECT_FALSE(FileExists(dir / ".scrobbler.log"));
}

}  // namespace
