// The program's event callback and track loader over the real player layer.
#include "playback/bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/state.h"
#include "testsupport.h"

namespace {

using namespace std::chrono_literals;

TEST(EventCb, OnlyTheFinishedEventStoresTrackFinishedAndEveryEventIsLogged) {
  struct Case {
    player_event_t event;
    enumPlayStatus after;
    std::string line;
  };
  const Case cases[] = {
      {PLAYER_EVENT_UNKNOWN, PLAYING, "Event Raised: 0"},
      {PLAYER_EVENT_PLAYBACK_START, PLAYING, "Event Raised: 1"},
      {PLAYER_EVENT_PLAYBACK_STOP, PLAYING, "Event Raised: 2"},
      {PLAYER_EVENT_PLAYBACK_FINISHED, TRACKFINISHED, "Event Raised: 3"},
  };
  int data = 0;
  for (const Case& c : cases) {
    Playing = PLAYING;
    StartLogCapture();
    int result = event_cb(c.event, &data);
    std::string log = StopLogCapture();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Playing, c.after) << c.line;
    EXPECT_EQ(log, c.line + "\n");
  }
  Playing = STOPPED;
}

// Waits until the position passes `ms` (or a few seconds went by); the last position seen.
int WaitForPosition(player_t* player, int ms) {
  int pos = 0;
  WaitUntil([&] { return (pos = player_get_time_pos(player)) > ms; }, 3s);
  return pos;
}

bool WaitForTrackFinished(std::chrono::milliseconds timeout) {
  return WaitUntil([] { return Playing == TRACKFINISHED; }, timeout);
}

TEST(LoadTrack, PathWithLineBreakEndsLikeAnUnplayableTrackAndAGoodOneReplacesIt) {
  ScratchDir dir;
  WriteNullAudioMplayerConfig(dir / "home");
  ScopedHome home(dir / "home");
  MakeTrack(dir / "long.mp3", "Long", "Artist", "Album", "1", 3);
  MakeTrack(dir / "short.mp3", "Short", "Artist", "Album", "2", 0.5);
  Playing = PLAYING;
  player_t* player = player_init(PLAYER_TYPE_MPLAYER, PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_WARNING, 0, event_cb);
  ASSERT_NE(player, nullptr);

  StartLogCapture();
  load_track(player, dir / "long.mp3");
  player_playback_start(player);
  int before = WaitForPosition(player, 300);
  EXPECT_GT(before, 300);

  // A line break keeps a path off MPlayer's command channel: the track ends at once like one
  // MPlayer cannot open, instead of the long track playing on in its place.
  load_track(player, dir / "a\nb.mp3");
  player_playback_start(player);
  EXPECT_TRUE(WaitForTrackFinished(2000ms));
  Playing = PLAYING;

  // Accepted: the short track replaces it and ends on its own.
  load_track(player, dir / "short.mp3");
  player_playback_start(player);
  EXPECT_TRUE(WaitForTrackFinished(2000ms));
  player_uninit(player);
  std::vector<std::string> lines = LogLines(StopLogCapture());

  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Event Raised: 3"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Event Raised: 1"), 2);
  Playing = STOPPED;
}

}  // namespace
