// Times player_get_time_pos while a track plays, as the main loop calls it.
//
//   bench_timepos [CALLS [INTERVAL_MS [SEEKS]]]
//
// Run from the project root: makes a 30-second tone with tools/make-track.sh in a
// scratch folder under /tmp whose HOME selects MPlayer's null sound output, plays it
// and calls player_get_time_pos CALLS times (default 200), INTERVAL_MS apart (default
// 50), timing each call. Then seeks SEEKS times (default 20) and times the first call
// after each seek, which has to wait for MPlayer's own answer. Prints the latencies
// (median, 90th percentile, maximum), how far the positions stray from the wall clock,
// and the seek figures. Exits 0 when the median latency while playing is under 5 ms,
// 1 when it is not, 2 on a set-up error.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "player.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const double GoalMs = 5.0;

std::atomic<bool> started{false};

int OnEvent(player_event_t e, void*) {
  if (e == PLAYER_EVENT_PLAYBACK_START) started = true;
  return 0;
}

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The value below which the given share of the sorted figures lie.
double Percentile(std::vector<double> figures, double share) {
  if (figures.empty()) return 0;
  std::sort(figures.begin(), figures.end());
  size_t index = static_cast<size_t>(share * static_cast<double>(figures.size() - 1) + 0.5);
  return figures[index];
}

void PrintLatencies(const char* what, const std::vector<double>& ms) {
  std::printf("%-34s calls %4zu   median %7.3f ms   p90 %7.3f ms   max %7.3f ms\n", what, ms.size(),
              Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 1.0));
}

bool Run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// Plays the track; null when MPlayer does not start or the track does not play.
player_t* StartPlaying(const std::string& track) {
  player_t* player = player_init(PLAYER_TYPE_MPLAYER, PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_WARNING, 0, OnEvent);
  if (!player) return nullptr;
  auto* args = static_cast<mrl_resource_local_args_t*>(std::calloc(1, sizeof(mrl_resource_local_args_t)));
  args->location = strdup(track.c_str());
  mrl_t* mrl = mrl_new(player, MRL_RESOURCE_FILE, args);
  if (mrl) {
    player_mrl_append(player, mrl, PLAYER_MRL_ADD_QUEUE);
    player_playback_start(player);
  }
  for (int i = 0; i < 250 && !started; ++i) std::this_thread::sleep_for(milliseconds(20));
  if (started) return player;
  player_uninit(player);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  int calls = argc > 1 ? std::atoi(argv[1]) : 200;
  int interval = argc > 2 ? std::atoi(argv[2]) : 50;
  int seeks = argc > 3 ? std::atoi(argv[3]) : 20;
  if (calls < 1 || interval < 0 || seeks < 0) {
    std::fprintf(stderr, "usage: bench_timepos [CALLS [INTERVAL_MS [SEEKS]]]\n");
    return 2;
  }

  char pattern[] = "/tmp/ondrel-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  const std::string dir = pattern;
  const std::string track = dir + "/tone.mp3";
  setenv("HOME", dir.c_str(), 1);
  bool ready = Run("mkdir -p '" + dir + "/.mplayer' && echo ao=null > '" + dir + "/.mplayer/config'") &&
               Run("tools/make-track.sh '" + track + "' Tone Bench Bench 1 30 440");
  player_t* player = ready ? StartPlaying(track) : nullptr;
  if (!player) {
    std::fprintf(stderr, "bench_timepos: could not play a track (run from the project root, with mplayer installed)\n");
    Run("rm -rf '" + dir + "'");
    return 2;
  }

  // Steady playing, at the main loop's kind of pace.
  std::vector<double> latency;
  double drift_low = 1e9, drift_high = -1e9;
  Clock::time_point begin = Clock::now();
  int first = player_get_time_pos(player);
  for (int i = 0; i < calls; ++i) {
    std::this_thread::sleep_for(milliseconds(interval));
    Clock::time_point before = Clock::now();
    int pos = player_get_time_pos(player);
    Clock::time_point after = Clock::now();
    latency.push_back(MsBetween(before, after));
    double drift = (pos - first) - MsBetween(begin, after);
    drift_low = std::min(drift_low, drift);
    drift_high = std::max(drift_high, drift);
  }

  // The first call after a seek waits for MPlayer's answer from the new place.
  std::vector<double> after_seek;
  std::vector<double> miss;
  for (int i = 0; i < seeks; ++i) {
    int target = 2 + i % 20;
    player_playback_seek(player, target, PLAYER_PB_SEEK_ABSOLUTE);
    std::this_thread::sleep_for(milliseconds(interval));
    Clock::time_point before = Clock::now();
    int pos = player_get_time_pos(player);
    after_seek.push_back(MsBetween(before, Clock::now()));
    miss.push_back(std::abs(pos - target * 1000.0 - interval));
  }
  player_uninit(player);
  Run("rm -rf '" + dir + "'");

  double median = Percentile(latency, 0.5);
  std::printf("player_get_time_pos against MPlayer (null sound output), one call every %d ms\n", interval);
  PrintLatencies("while playing:", latency);
  std::printf("%-34s from %+.0f ms to %+.0f ms (MPlayer answers in tenths of a second)\n",
              "position against the wall clock:", drift_low, drift_high);
  if (seeks > 0) {
    PrintLatencies("first call after a seek:", after_seek);
    std::printf("%-34s median %.0f ms, max %.0f ms\n", "position after a seek, off by:", Percentile(miss, 0.5),
                Percentile(miss, 1.0));
  }
  std::printf("goal: median while playing < %.1f ms: %s\n", GoalMs, median < GoalMs ? "met" : "NOT met");
  return median < GoalMs ? 0 : 1;
}
