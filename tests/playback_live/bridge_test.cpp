// The player door over the real player layer: its event mailbox and its play list.
#include "playback/playerdoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/state.h"
#include "testsupport.h"

namespace {

using namespace std::chrono_literals;

// The layer's thread only posts: the finish and the move on wait in the mailbox for the main loop,
// the play state is left alone, and every event is logged.
TEST(EventCb, PostsTheFinishAndTheMoveOnAndLogsEveryEvent) {
  struct Case {
    player_event_t event;
    int movedon;
    bool finished;
    std::string line;
  };
  const Case cases[] = {
      {PLAYER_EVENT_UNKNOWN, 0, false, "Event Raised: 0"},
      {PLAYER_EVENT_PLAYBACK_START, 0, false, "Event Raised: 1"},
      {PLAYER_EVENT_PLAYBACK_STOP, 0, false, "Event Raised: 2"},
      {PLAYER_EVENT_PLAYBACK_FINISHED, 0, true, "Event Raised: 3"},
      {PLAYER_EVENT_PLAYBACK_NEXT, 1, false, "Event Raised: 4"},
  };
  ResetGlobalState();
  int data = 0;
  for (const Case& c : cases) {
    StartLogCapture();
    int result = 1;
    std::thread([&] { result = event_cb(c.event, &data); }).join();
    std::string log = StopLogCapture();
    const playereventsstruct taken = TakePlayerEvents();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(taken.movedon, c.movedon) << c.line;
    EXPECT_EQ(taken.finished, c.finished) << c.line;
    EXPECT_EQ(Playing, STOPPED) << c.line;
    EXPECT_EQ(log, c.line + "\n");
  }
  // Moves add up until they are taken; a take empties the mailbox.
  for (int i = 0; i < 3; ++i) std::thread([] { event_cb(PLAYER_EVENT_PLAYBACK_NEXT, nullptr); }).join();
  EXPECT_EQ(TakePlayerEvents().movedon, 3);
  EXPECT_EQ(TakePlayerEvents().movedon, 0);
}

// Waits until the position passes `ms` (or a few seconds went by).
int WaitForPosition(const playerstruct& player, int ms) {
  int pos = 0;
  for (int i = 0; i < 100 && pos <= ms; ++i) {
    std::this_thread::sleep_for(30ms);
    pos = PlayerPosition(player);
  }
  return pos;
}

bool WaitForTrackFinished(std::chrono::milliseconds timeout) {
  for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
    if (TakePlayerEvents().finished) return true;
    std::this_thread::sleep_for(20ms);
  }
  return TakePlayerEvents().finished;
}

TEST(PlayFile, PathWithLineBreakEndsLikeAnUnplayableTrackAndAGoodOneReplacesIt) {
  ScratchDir dir;
  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  WriteNullAudioMplayerConfig(dir / "home");
  setenv("HOME", (dir / "home").c_str(), 1);
  MakeTrack(dir / "long.mp3", "Long", "Artist", "Album", "1", 3);
  MakeTrack(dir / "short.mp3", "Short", "Artist", "Album", "2", 0.5);
  playerstruct player;
  ASSERT_TRUE(StartPlayer(player));

  StartLogCapture();
  PlayFile(player, dir / "long.mp3", 0);
  int before = WaitForPosition(player, 300);
  EXPECT_GT(before, 300);

  // A line break keeps a path off MPlayer's command channel: the track ends at once like one
  // MPlayer cannot open, instead of the long track playing on in its place.
  PlayFile(player, dir / "a\nb.mp3", 0);
  EXPECT_TRUE(WaitForTrackFinished(2000ms));

  // Accepted: the short track replaces it and ends on its own.
  PlayFile(player, dir / "short.mp3", 0);
  EXPECT_TRUE(WaitForTrackFinished(2000ms));
  EndPlayer(player);
  std::vector<std::string> lines = LogLines(StopLogCapture());

  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Event Raised: 3"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Event Raised: 1"), 2);
  setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
