// Each back end of the playback layer playing to a real PulseAudio server (on
// a null sink) that goes away under it: killed and back half a second later,
// as a desktop's sound server restarts; killed for longer, with a seek while it
// is away; and its only sink removed and added again, as a Bluetooth headset
// that drops. A lost output is no fault of the file: the track is held, never
// finished, and sounds again where it stood once the output is back.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player.h"
#include "pulse.h"
#include "testsupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Record {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<player_event_t> events;
} g_events;

int Note(player_event_t e, void*) {
  std::lock_guard<std::mutex> lock(g_events.mu);
  g_events.events.push_back(e);
  g_events.cv.notify_all();
  return 0;
}

int Count(player_event_t e) {
  std::lock_guard<std::mutex> lock(g_events.mu);
  int n = 0;
  for (player_event_t x : g_events.events) n += x == e;
  return n;
}

bool WaitFor(player_event_t e, int count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(g_events.mu);
  return g_events.cv.wait_for(lock, timeout, [&] {
    int n = 0;
    for (player_event_t x : g_events.events) n += x == e;
    return n >= count;
  });
}

void Play(player_t* player, const std::string& path) {
  auto* args = static_cast<mrl_resource_local_args_t*>(std::calloc(1, sizeof(mrl_resource_local_args_t)));
  args->location = strdup(path.c_str());
  mrl_t* mrl = mrl_new(player, MRL_RESOURCE_FILE, args);
  ASSERT_NE(mrl, nullptr);
  player_mrl_remove_all(player);
  player_mrl_append(player, mrl, PLAYER_MRL_ADD_QUEUE);
  player_playback_start(player);
}

// How the output goes away, and how it comes back.
struct Outage {
  const char* what;
  std::chrono::milliseconds away;  // from the loss to the output's return
  int seek_to;                     // seconds, sought while the output is away; -1 for none
  bool sink_only;                  // the sink goes (a headset), not the server
};

class OutputLossTest : public testing::TestWithParam<player_type_t> {};

TEST_P(OutputLossTest, LostOutputHoldsTheTrackAndItPlaysOnWhereItStood) {
  ScratchDir dir;
  const std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  PulseServer pulse(dir.path);
  ASSERT_TRUE(pulse.Start()) << ReadTextFile(dir / "pulse.log");
  MakeDirs(dir / "home/.mplayer");
  WriteTextFile(dir / "home/.mplayer/config", "ao=pulse\n");
  MakeDirs(dir / "home/.config/mpv");
  WriteTextFile(dir / "home/.config/mpv/mpv.conf", "ao=pulse\n");
  MakeTrack(dir / "long.mp3", "Long", "Artist", "Album", "1", 40);
  setenv("HOME", (dir / "home").c_str(), 1);
  {
    std::lock_guard<std::mutex> lock(g_events.mu);
    g_events.events.clear();
  }
  player_t* player = player_init(GetParam(), PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_WARNING, 0, Note);
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player_get_type(player), GetParam());
  Play(player, dir / "long.mp3");
  ASSERT_TRUE(WaitFor(PLAYER_EVENT_PLAYBACK_START, 1, 5000ms));

  const Outage outages[] = {
      {"the server restarts", 500ms, -1, false},
      {"the server is away for longer, and a seek meanwhile", 2500ms, 30, false},
      {"the only sink goes and comes back", 1500ms, -1, true},
  };
  int n = 0;
  for (const Outage& o : outages) {
    SCOPED_TRACE(o.what);
    ++n;
    std::this_thread::sleep_for(1500ms);
    const int before = player_get_time_pos(player);
    if (o.sink_only) {
      ASSERT_TRUE(pulse.Pactl("unload-module module-null-sink"));
    } else {
      pulse.Kill();
    }
    const auto lost = Clock::now();
    if (!o.sink_only) {
      std::this_thread::sleep_for(o.away);
      ASSERT_TRUE(pulse.Start()) << ReadTextFile(dir / "pulse.log");
    }
    ASSERT_TRUE(WaitFor(PLAYER_EVENT_OUTPUT_LOST, n, 4000ms)) << "the loss was not reported";
    const int held = player_get_time_pos(player);
    EXPECT_GE(held, before - 500);
    EXPECT_LE(held, before + 2500) << "the held position runs on";
    if (o.seek_to >= 0) {
      player_playback_seek(player, o.seek_to, PLAYER_PB_SEEK_ABSOLUTE);
      EXPECT_EQ(player_get_time_pos(player), o.seek_to * 1000) << "a seek moves the held track";
    }
    const int expected = o.seek_to >= 0 ? o.seek_to * 1000 : held;
    if (o.sink_only) {
      std::this_thread::sleep_for(o.away);
      EXPECT_EQ(player_get_time_pos(player), expected) << "the position moved while the output was away";
      ASSERT_TRUE(pulse.Pactl("load-module module-null-sink sink_name=ondrel_test"));
    } else if (Clock::now() - lost < o.away) {
      std::this_thread::sleep_for(o.away - (Clock::now() - lost));
    }
    const auto back = Clock::now();
    ASSERT_TRUE(WaitFor(PLAYER_EVENT_OUTPUT_BACK, n, 5000ms)) << "it did not play again";
    EXPECT_LT(Clock::now() - back, 3000ms);
    std::this_thread::sleep_for(300ms);
    const int resumed = player_get_time_pos(player);
    EXPECT_GE(resumed, expected);
    EXPECT_LE(resumed, expected + 1500) << "it did not play on where it stood";
    EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), 0) << "a lost output ended the track";
    EXPECT_EQ(Count(PLAYER_EVENT_OUTPUT_LOST), n) << "one report for each loss";
  }
  player_uninit(player);
  setenv("HOME", saved_home.c_str(), 1);
}

std::string Name(const testing::TestParamInfo<player_type_t>& info) {
  return info.param == PLAYER_TYPE_MPV ? "mpv" : "mplayer";
}

INSTANTIATE_TEST_SUITE_P(Backends, OutputLossTest, testing::Values(PLAYER_TYPE_MPLAYER, PLAYER_TYPE_MPV), Name);

}  // namespace
