// Tracks that share one file (a cue sheet's): the sequencer moves between them with a seek in the
// open file, follows the file from one into the next, and counts positions from each track's start.
#include <gtest/gtest.h>

#include <chrono>

#include "app/state.h"
#include "playback/playerdoor.h"
#include "playback/sequencer.h"
#include "playback/state.h"
#include "player_recorder.h"
#include "testsupport.h"

namespace {

using Calls = std::vector<std::string>;

const std::string Whole = "/music/Whole.flac";
const std::string Bonus = "/music/bonus.mp3";

Calls LoadAndStart(const std::string& path) {
  return {"player_set_gain 0.000000", "mrl_new 2 " + path, "player_playback_stop", "player_mrl_remove_all",
          "player_mrl_append " + path + " 1", "player_playback_start"};
}

Calls Joined(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

trackstruct Stretch(const std::string& title, int number, long long startms, long long lengthms) {
  trackstruct track(Whole, title, "Band", "Album", number, static_cast<int>(lengthms / 1000));
  track.cuesplit = true;
  track.startms = startms;
  track.lengthms = lengthms;
  return track;
}

// Whole.flac of 14 s as four tracks starting at 0, 3, 6.6 and 10.4 s, then a file of its own.
std::vector<trackstruct> Album() {
  return {Stretch("One", 1, 0, 3000), Stretch("Two", 2, 3000, 3600), Stretch("Three", 3, 6600, 3800),
          Stretch("Four", 4, 10400, 3600), trackstruct(Bonus, "Bonus", "Band", "Album", 5, 2)};
}

class CueTracksTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalState();
    recorder::Start(player);
    TrackList = Album();
  }
  // The album's track `index` plays (loaded afresh), then the player is in status `status`.
  void PlayingAt(int index, enumPlayStatus status) {
    Playing = STOPPED;
    TrackNum = index;
    PlayTrack(TrackList, player);
    Playing = status;
    recorder::Reset();
  }
  // Main loop passes until the sequencer has followed the file to track `index` (it looks a moment
  // after each track change).
  bool FollowedTo(int index) {
    return WaitUntil([&] {
      ActOnPlayerEvents(TrackList, player);
      return TrackNum == index;
    });
  }

  enum Move { next, previous, digit3 };
  void Do(Move move) {
    if (move == next) NextTrack(TrackList, player, CoverList, PlayList);
    if (move == previous) PreviousTrack(TrackList, player);
    if (move == digit3) JumpToTrack(TrackList, player, 3);
  }

  playerstruct player;
  std::vector<trackstruct> TrackList;
  std::vector<buttonstruct> CoverList, PlayList;
};

TEST_F(CueTracksTest, AnotherTrackOfTheOpenFileIsASeekThere) {
  struct Case {
    const char* name;
    int from;
    enumPlayStatus before;
    Move action;
    int to;
    Calls calls;
    enumPlayStatus after;
  };
  const std::vector<Case> cases = {
      {"next while playing", 0, PLAYING, next, 1, {"player_playback_seek_ms 3000"}, PLAYING},
      {"next while paused plays on from there", 0, PAUSED, next, 1,
       {"player_playback_seek_ms 3000", "player_playback_pause"}, PLAYING},
      {"next while the output is away goes on waiting", 0, NOOUTPUT, next, 1, {"player_playback_seek_ms 3000"}, NOOUTPUT},
      {"previous", 2, PLAYING, previous, 1, {"player_playback_seek_ms 3000"}, PLAYING},
      {"a digit", 0, PLAYING, digit3, 2, {"player_playback_seek_ms 6600"}, PLAYING},
      {"next after a stop loads the file and goes to the track", 0, STOPPED, next, 1,
       Joined(LoadAndStart(Whole), {"player_playback_seek_ms 3000"}), PLAYING},
      {"the end of the file moves past all its tracks", 1, TRACKFINISHED, next, 4, LoadAndStart(Bonus), PLAYING},
      {"from the file's last track to a file of its own", 3, PLAYING, next, 4, LoadAndStart(Bonus), PLAYING},
      {"from a file of its own back into the file", 4, PLAYING, previous, 3,
       Joined(LoadAndStart(Whole), {"player_playback_seek_ms 10400"}), PLAYING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayingAt(c.from, c.before);
    Do(c.action);
    EXPECT_EQ(TrackNum, c.to);
    EXPECT_EQ(recorder::Calls(), c.calls);
    EXPECT_EQ(Playing, c.after);
    EXPECT_FLOAT_EQ(TrackLength, TrackList[c.to].cuesplit ? TrackList[c.to].lengthms / 1000.0f : 2.0f);
  }
}

TEST_F(CueTracksTest, PositionsAndSeeksCountFromTheTracksStart) {
  PlayingAt(2, PLAYING);
  recorder::SetTimePos(6600 + 1500);
  EXPECT_EQ(PlayerPosition(player), 1500);
  recorder::SetTimePos(6500);  // the file a moment before the track (a seek that landed early)
  EXPECT_EQ(PlayerPosition(player), 0);
  SeekPlayer(player, 2);
  EXPECT_EQ(recorder::Calls().back(), "player_playback_seek_ms 8600");
  PlayLoadedTrack(player);  // play, after a stop: the track again from its start, not the file's
  EXPECT_EQ(recorder::Calls().back(), "player_playback_seek_ms 6600");

  PlayingAt(4, PLAYING);  // a file of its own counts from the file's start
  recorder::SetTimePos(1200);
  EXPECT_EQ(PlayerPosition(player), 1200);
  SeekPlayer(player, 1);
  EXPECT_EQ(recorder::Calls().back(), "player_playback_seek 1 1");
}

TEST_F(CueTracksTest, ThePlayingFileIsFollowedIntoItsNextTracksWithoutALoad) {
  PlayingAt(0, PLAYING);
  recorder::SetTimePos(2900);
  ActOnPlayerEvents(TrackList, player);
  EXPECT_EQ(TrackNum, 0);
  recorder::SetTimePos(3050);
  StartLogCapture();
  const bool followed = FollowedTo(1);
  const std::vector<std::string> lines = LogLines(StopLogCapture());
  ASSERT_TRUE(followed);
  EXPECT_NE(FindLine(lines, "NextTrack: Moved on to 1"), -1);
  EXPECT_EQ(PlayerPosition(player), 50);
  EXPECT_FLOAT_EQ(TrackLength, 3.6f);
  // Past two starts at once (a long wait for the output, say): the track the file is in.
  recorder::SetTimePos(11000);
  ASSERT_TRUE(FollowedTo(3));
  for (const std::string& call : recorder::Calls()) EXPECT_EQ(call, "player_get_time_pos");
  // A paused file is not looked at.
  PlayingAt(0, PAUSED);
  recorder::SetTimePos(5000);
  ActOnPlayerEvents(TrackList, player);
  EXPECT_EQ(TrackNum, 0);
  EXPECT_EQ(NextTrackInFileCheck(), std::chrono::steady_clock::time_point());
}

TEST_F(CueTracksTest, APlayerThatPlaysAheadIsHandedTheNextFileOnlyAtTheFilesLastTrack) {
  Playing = STOPPED;
  TrackNum = 2;
  recorder::SetType(PLAYER_TYPE_MPV);
  PlayTrack(TrackList, player);
  EXPECT_EQ(recorder::Calls(), Joined(LoadAndStart(Whole), {"player_playback_seek_ms 6600"}))
      << "the file's next track follows by itself: nothing is queued";
  recorder::Reset();
  recorder::SetType(PLAYER_TYPE_MPV);
  NextTrack(TrackList, player, CoverList, PlayList);
  EXPECT_EQ(recorder::Calls(), Calls({"player_playback_seek_ms 10400", "player_set_gain 0.000000", "mrl_new 2 " + Bonus,
                                      "player_mrl_append " + Bonus + " 1"}));
}

}  // namespace
