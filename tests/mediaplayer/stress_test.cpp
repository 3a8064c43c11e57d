// Tracks that end at once, started, stopped and replaced in a loop, against
// each back end of the player layer (null sound output through a scratch HOME).
// The program acts on PLAYBACK_FINISHED by starting the next track, so one
// that arrives late - after a stop has returned, or after the next track was
// loaded - stops or skips a track the user asked for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "player.h"
#include "testsupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What the test did, written into the same record as the events.
enum Entry { kFinished, kStarted, kStopEvent, kBegin, kStopped, kReplaced };
const char* const kEntryNames[] = {"FINISHED", "START", "STOP", "begin", "stopped", "replaced"};

// The record of a run; the callback writes into it on the layer's thread.
EventJournal<Entry> g_journal;
std::atomic<int> g_finishing{0};  // FINISHED callbacks entered so far

void Write(Entry e) { g_journal.Add(e); }

// A program that takes its time over an event (a slow terminal for its log
// line, say): the event is written down only some milliseconds after the
// callback began, so a callback still running when a call returns shows.
int SlowCallback(player_event_t e, void*) {
  if (e == PLAYER_EVENT_PLAYBACK_FINISHED) ++g_finishing;
  std::this_thread::sleep_for(15ms);
  if (e == PLAYER_EVENT_PLAYBACK_FINISHED) Write(kFinished);
  if (e == PLAYER_EVENT_PLAYBACK_START) Write(kStarted);
  if (e == PLAYER_EVENT_PLAYBACK_STOP) Write(kStopEvent);
  return 0;
}

void Play(player_t* player, const std::string& path) {
  auto* args = static_cast<mrl_resource_local_args_t*>(std::calloc(1, sizeof(mrl_resource_local_args_t)));
  args->location = strdup(path.c_str());
  mrl_t* mrl = mrl_new(player, MRL_RESOURCE_FILE, args);
  ASSERT_NE(mrl, nullptr) << path;
  player_playback_stop(player);
  player_mrl_remove_all(player);
  player_mrl_append(player, mrl, PLAYER_MRL_ADD_QUEUE);
  player_playback_start(player);
}

// Waits until a FINISHED callback has begun (the track is ending right now)
// or `limit` went by, whichever comes first. Polled every millisecond, finer than WaitUntil:
// the stop is aimed at the moment the end is raised.
void WaitForEndOrTime(int finishing_before, std::chrono::milliseconds limit) {
  for (auto end = Clock::now() + limit; Clock::now() < end && g_finishing == finishing_before;)
    std::this_thread::sleep_for(1ms);
}

bool WaitForFinished(size_t from, std::chrono::milliseconds limit) {
  return g_journal.WaitFor(kFinished, 1, limit, from);
}

// Checks the journal round by round: each round begins with kBegin.
// After kStopped nothing but the stop's own event; after kReplaced no
// FINISHED (the replacing track is long); in a round without either, the
// track ends exactly once.
std::string Violations(const std::vector<Entry>& entries) {
  std::ostringstream out;
  int round = -1;
  Entry after = kBegin;
  int finished = 0;
  auto close = [&] {
    if (round >= 0 && after == kBegin && finished != 1) out << "round " << round << ": ended " << finished << " times\n";
  };
  for (Entry e : entries) {
    if (e == kBegin) {
      close();
      ++round;
      after = kBegin;
      finished = 0;
    } else if (e == kStopped || e == kReplaced) {
      after = e;
    } else if (after == kStopped && e != kStopEvent) {
      out << "round " << round << ": " << kEntryNames[e] << " after the stop returned\n";
    } else if (e == kFinished && after == kReplaced) {
      out << "round " << round << ": FINISHED after the next track was loaded\n";
    } else if (e == kFinished && ++finished > 1) {
      out << "round " << round << ": FINISHED twice\n";
    }
  }
  close();
  return out.str();
}

class PlaybackStress : public testing::TestWithParam<player_type_t> {};

TEST_P(PlaybackStress, TracksThatEndAtOnceNeverFinishLateNorStall) {
  ScratchDir dir;
  WriteNullAudioMplayerConfig(dir / "home");
  WriteNullAudioMpvConfig(dir / "home");
  ScopedHome home(dir / "home");
  MakeTrack(dir / "tiny.mp3", "Tiny", "Artist", "Album", "1", 0.1);
  MakeTrack(dir / "tiny.ogg", "Tiny", "Artist", "Album", "2", 0.1);
  MakeTrack(dir / "long.mp3", "Long", "Artist", "Album", "3", 5);
  WriteTextFile(dir / "garbage.mp3", std::string(3000, '\x55'));
  const std::string ending[] = {dir / "tiny.mp3", dir / "tiny.ogg", dir / "garbage.mp3", dir / "missing.mp3"};

  player_t* player = player_init(GetParam(), PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_NONE, 0, SlowCallback);
  ASSERT_NE(player, nullptr);
  g_journal.Clear();
  const int rounds = 24;
  for (int i = 0; i < rounds; ++i) {
    const std::string& track = ending[i % 4];
    // Stop: at a time that moves across the track's end from round to round,
    // or the moment its end is being raised.
    Write(kBegin);
    int before = g_finishing;
    Play(player, track);
    WaitForEndOrTime(before, std::chrono::milliseconds(12 * i));
    player_playback_stop(player);
    Write(kStopped);
    std::this_thread::sleep_for(40ms);

    // Replace: the next track is loaded as this one ends.
    Write(kBegin);
    before = g_finishing;
    Play(player, track);
    WaitForEndOrTime(before, std::chrono::milliseconds(12 * i));
    Play(player, dir / "long.mp3");
    Write(kReplaced);
    std::this_thread::sleep_for(40ms);

    // Left to itself, the track ends - once, and soon.
    Write(kBegin);
    size_t from = g_journal.Size();
    Play(player, track);
    EXPECT_TRUE(WaitForFinished(from, 5000ms)) << "round " << i << ": " << track << " stalled";
    std::this_thread::sleep_for(40ms);
  }
  player_uninit(player);

  EXPECT_EQ(Violations(g_journal.Entries()), "");
  EXPECT_GT(g_finishing, rounds) << "the ends were raced against at all";
}

std::string BackendName(const testing::TestParamInfo<player_type_t>& info) {
  return info.param == PLAYER_TYPE_MPLAYER ? "mplayer" : info.param == PLAYER_TYPE_MPV ? "mpv" : "type" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, PlaybackStress, testing::Values(PLAYER_TYPE_MPLAYER, PLAYER_TYPE_MPV), BackendName);

}  // namespace
