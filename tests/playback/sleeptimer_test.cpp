#include "playback/sleeptimer.h"

#include <gtest/gtest.h>

#include "app/state.h"
#include "gui/buttons.h"
#include "library/strip.h"
#include "player_recorder.h"
#include "playback/changes.h"
#include "playback/sequencer.h"
#include "playback/state.h"
#include "playback/volume.h"
#include "testsupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using Calls = std::vector<std::string>;

const Clock::time_point T0 = Clock::time_point() + std::chrono::hours(1000);

trackstruct Track(const std::string& title, int length) {
  return trackstruct("/music/" + title + ".mp3", title, "Artist", "Album", 1, length);
}

// The calls made of the player from the first'th on, leaving out the position queries (reads, not
// commands).
Calls Commands(size_t first = 0) {
  Calls out;
  const Calls& calls = recorder::Calls();
  for (size_t i = first; i < calls.size(); ++i) {
    if (calls[i] != "player_get_time_pos") out.push_back(calls[i]);
  }
  return out;
}

class SleepTimerTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalState();
    recorder::Start(player);
  }
  // Plays track `index` of TrackList from its start; the calls that made are forgotten.
  void Play(int index) {
    Playing = STOPPED;
    TrackNum = index;
    PlayTrack(TrackList, player);
    recorder::Reset();
  }
  // Presses the timer's key `times` times at now.
  void Step(int times, Clock::time_point now) {
    for (int i = 0; i < times; ++i) StepSleepTimer(player, now);
    recorder::Reset();
  }
  // The calls one look of the main loop at now makes.
  Calls Tick(Clock::time_point now) {
    const size_t before = recorder::Calls().size();
    TickSleepTimer(TrackList, player, now);
    return Commands(before);
  }
  playerstruct player;
  std::vector<buttonstruct> CoverList, PlayList;
  std::vector<trackstruct> TrackList{Track("one", 300), Track("two", 60)};
};

TEST_F(SleepTimerTest, EachPressMovesToTheNextChoiceAndTheLastOneTurnsItOff) {
  const std::string shown[] = {"Sleep in\n15 min", "Sleep in\n30 min", "Sleep in\n45 min", "Sleep in\n60 min",
                               "Sleep in\n90 min", "Sleep at\nalbum end", ""};
  EXPECT_EQ(SleepTimerLabel(T0), "");
  for (const std::string& label : shown) {
    StepSleepTimer(player, T0);
    EXPECT_EQ(SleepTimerLabel(T0), label);
    EXPECT_TRUE(TakePlayChanges() & PLAYCHANGE_SLEEP) << label;
  }
  TickSleepTimer(TrackList, player, T0 + minutes(100));
  EXPECT_EQ(SleepTimerDue(), Clock::time_point()) << "a timer that is off wakes nobody";
}

// Fifteen minutes at a level of 80: the label counts whole minutes up, the loop is woken once a minute
// and then for each step of the fade, which ends silent; then the track pauses and the level is back.
TEST_F(SleepTimerTest, MinutesCountDownFadeOverTheLastTenSecondsThenPauseAndRestoreTheLevel) {
  Volume = 80;
  Play(0);
  Step(1, T0);
  const struct {
    Clock::duration at;
    std::string label;
    Calls calls;
    Clock::duration due;  // from T0
  } steps[] = {
      {seconds(0), "Sleep in\n15 min", {}, minutes(1)},
      {seconds(59), "Sleep in\n15 min", {}, minutes(1)},
      {seconds(61), "Sleep in\n14 min", {}, minutes(2)},
      {minutes(14) + seconds(1), "Sleep in\n1 min", {}, minutes(14) + seconds(50)},
      {minutes(14) + seconds(50), "Sleep in\n1 min", {"player_set_volume 80"}, minutes(14) + milliseconds(50250)},
      {minutes(14) + milliseconds(54875), "Sleep in\n1 min", {"player_set_volume 40"},
       minutes(14) + milliseconds(55125)},
      {minutes(14) + milliseconds(59800), "Sleep in\n1 min", {"player_set_volume 0"}, minutes(15)},
      {minutes(15), "", {"player_playback_pause", "player_set_volume 80"}, Clock::duration::zero()},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << std::chrono::duration_cast<milliseconds>(s.at).count() << " ms");
    EXPECT_EQ(Tick(T0 + s.at), s.calls);
    EXPECT_EQ(SleepTimerLabel(T0 + s.at), s.label);
    const Clock::time_point due = s.due == Clock::duration::zero() ? Clock::time_point() : T0 + s.due;
    EXPECT_EQ(SleepTimerDue(), due);
  }
  EXPECT_EQ(Playing, PAUSED);
  EXPECT_EQ(Volume, 80) << "the listening level itself never changes";
  EXPECT_EQ(Tick(T0 + minutes(30)), Calls{}) << "the timer is off once it has paused";
}

// A press during the fade, or the listener's own pause before the end: the level comes back, and a
// track already paused is not played on by the timer.
TEST_F(SleepTimerTest, APressDuringTheFadeOrAPauseBeforeTheEndLeavesTheListenerAtTheirLevel) {
  Play(0);
  Step(1, T0);
  Tick(T0 + minutes(14) + seconds(55));
  recorder::Reset();
  StepSleepTimer(player, T0 + minutes(14) + seconds(55));
  EXPECT_EQ(Commands(), Calls{"player_set_volume 100"});
  EXPECT_EQ(SleepTimerLabel(T0 + minutes(14) + seconds(55)), "Sleep in\n30 min");

  Step(6, T0);  // round to off, then 15 minutes from T0
  Tick(T0 + minutes(14) + seconds(55));
  TogglePause(player);
  EXPECT_EQ(Tick(T0 + minutes(15)), Calls{"player_set_volume 100"});
  EXPECT_EQ(Playing, PAUSED);
  EXPECT_EQ(SleepTimerLabel(T0 + minutes(15)), "");
}

// The end of the album: nothing happens before its last track; that one fades by its position (a
// pause holds the fade, a seek back undoes it); the album's end pauses what the sequencer moved on to.
TEST_F(SleepTimerTest, AtTheAlbumsEndTheLastTrackFadesByItsPositionAndTheNextAlbumWaitsPaused) {
  ScratchDir dir;
  std::vector<std::string> albums;
  for (const char* name : {"A/One", "B/Two"}) {
    albums.push_back(dir / name);
    MakeTrack(dir / (std::string(name) + "/01.flac"), "t", "a", name, "1", 1.2);
  }
  SetStripAlbums(albums);
  PlayAlbumAt(TrackList, 1, player, false);
  TrackList = {Track("one", 300), Track("two", 60)};  // the album's tracks, with lengths to fade over
  Play(0);
  Step(6, T0);
  EXPECT_EQ(SleepTimerLabel(T0), "Sleep at\nalbum end");

  recorder::SetTimePos(295000);
  EXPECT_EQ(Tick(T0), Calls{}) << "not the album's last track";
  EXPECT_EQ(SleepTimerDue(), Clock::time_point());
  Play(1);
  TrackLength = 60;
  recorder::SetTimePos(30000);
  EXPECT_EQ(Tick(T0), Calls{});
  EXPECT_EQ(SleepTimerDue(), T0 + seconds(20)) << "woken when the fade is to start";
  recorder::SetTimePos(54875);
  EXPECT_EQ(Tick(T0 + seconds(25)), Calls{"player_set_volume 50"});
  EXPECT_EQ(SleepTimerDue(), T0 + seconds(25) + milliseconds(250));
  TogglePause(player);
  EXPECT_EQ(Tick(T0 + seconds(40)), Calls{}) << "paused: the fade stands";
  EXPECT_EQ(SleepTimerDue(), Clock::time_point());
  TogglePause(player);
  recorder::SetTimePos(20000);
  EXPECT_EQ(Tick(T0 + seconds(41)), Calls{"player_set_volume 100"}) << "a seek back plays at the level";
  recorder::SetTimePos(59900);
  EXPECT_EQ(Tick(T0 + seconds(42)), Calls{"player_set_volume 0"});

  // The player reports the track finished: the sequencer starts the next album, the timer pauses it.
  event_cb(PLAYER_EVENT_PLAYBACK_FINISHED, nullptr);
  ActOnPlayerEvents(TrackList, player);
  NextTrack(TrackList, player, CoverList, PlayList);
  ASSERT_EQ(AlbumPlaying, 2u);
  ASSERT_EQ(Playing, PLAYING);
  const Calls calls = Tick(T0 + seconds(43));
  EXPECT_EQ(calls, (Calls{"player_playback_pause", "player_set_volume 100"}));
  EXPECT_EQ(Playing, PAUSED);
  EXPECT_EQ(TrackNum, 0);
  EXPECT_EQ(SleepTimerLabel(T0 + seconds(43)), "");
}

// The player playing the album's last track ends with no album to move on to: the timer goes off and
// hands back the level, with nothing to pause.
TEST_F(SleepTimerTest, AnAlbumEndThatStopsPlaybackTurnsTheTimerOffAtTheListenersLevel) {
  Play(1);
  TrackLength = 60;
  Step(6, T0);
  recorder::SetTimePos(55000);
  Tick(T0);
  event_cb(PLAYER_EVENT_PLAYBACK_FINISHED, nullptr);
  ActOnPlayerEvents(TrackList, player);
  NextTrack(TrackList, player, CoverList, PlayList);
  ASSERT_EQ(Playing, STOPPED);
  EXPECT_EQ(Tick(T0 + seconds(6)), Calls{"player_set_volume 100"});
  EXPECT_EQ(SleepTimerLabel(T0 + seconds(6)), "");
}

}  // namespace
