// Every track format the scan accepts really plays through MPlayer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/state.h"
#include "library/scan.h"
#include "playback/playerdoor.h"
#include "testsupport.h"

namespace {

using namespace std::chrono_literals;

// True once the playing track's position passes ms, false when the deadline comes first.
bool PositionPasses(player_t* player, int ms, std::chrono::milliseconds deadline) {
  for (auto end = std::chrono::steady_clock::now() + deadline; std::chrono::steady_clock::now() < end;) {
    if (player_get_time_pos(player) > ms) return true;
    std::this_thread::sleep_for(30ms);
  }
  return false;
}

TEST(TrackFormatsLive, MplayerPlaysEveryTrackFormat) {
  ScratchDir dir;
  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  WriteNullAudioMplayerConfig(dir / "home");
  setenv("HOME", (dir / "home").c_str(), 1);
  const char* const names[] = {"a.mp3", "b.ogg", "c.oga", "d.flac", "e.OPUS", "f.m4a", "g.wav", "h.Wv"};
  for (const char* name : names) {
    ASSERT_TRUE(IsTrackFile(name)) << name;
    MakeTrack(dir / name, name, "Band", "Record", "1", 2);
  }
  player_t* player = player_init(PLAYER_TYPE_MPLAYER, PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_WARNING, 0, event_cb);
  ASSERT_NE(player, nullptr);
  StartLogCapture();
  for (const char* name : names) {
    load_track(player, dir / name);
    player_playback_start(player);
    // A file MPlayer cannot play ends at once at position 0; a playable one gets past 0.8 s of its 2.
    EXPECT_TRUE(PositionPasses(player, 800, 10s)) << name;
    player_playback_stop(player);
  }
  player_uninit(player);
  StopLogCapture();
  TakePlayerEvents();
  setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
