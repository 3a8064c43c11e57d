// Plays tracks one after the other through the player layer the way the
// sequencer does: with MPlayer each track is loaded when the one before has
// finished; with mpv the next track is queued as one starts and the player
// moves on by itself. Used by tools/bench-gapless.sh, which records the sound.
//   bench_gapless mplayer|mpv TRACK...
// Prints, for each join, the wall-clock time from one track's end (FINISHED
// or NEXT) to the next track's PLAYBACK_START.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Record {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<std::pair<player_event_t, Clock::time_point>> events;
} g_record;

int OnEvent(player_event_t e, void*) {
  std::lock_guard<std::mutex> lock(g_record.mu);
  g_record.events.push_back({e, Clock::now()});
  g_record.cv.notify_all();
  return 0;
}

// Waits for the next event from index `from` on; false after 30 s without one.
bool NextEvent(size_t from, player_event_t& e) {
  std::unique_lock<std::mutex> lock(g_record.mu);
  if (!g_record.cv.wait_for(lock, std::chrono::seconds(30), [from] { return g_record.events.size() > from; }))
    return false;
  e = g_record.events[from].first;
  return true;
}

void Append(player_t* player, const char* path) {
  auto* args = static_cast<mrl_resource_local_args_t*>(std::calloc(1, sizeof(mrl_resource_local_args_t)));
  args->location = strdup(path);
  player_mrl_append(player, mrl_new(player, MRL_RESOURCE_FILE, args), PLAYER_MRL_ADD_QUEUE);
}

// Makes path the only entry and plays it, as the sequencer's load does.
void Play(player_t* player, const char* path) {
  player_playback_stop(player);
  player_mrl_remove_all(player);
  Append(player, path);
  player_playback_start(player);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_gapless mplayer|mpv TRACK...\n");
    return 2;
  }
  const bool mpv = std::strcmp(argv[1], "mpv") == 0;
  player_t* player = player_init(mpv ? PLAYER_TYPE_MPV : PLAYER_TYPE_MPLAYER, PLAYER_AO_AUTO, PLAYER_VO_NULL,
                                 PLAYER_MSG_ERROR, 0, OnEvent);
  if (!player || (mpv && player_get_type(player) != PLAYER_TYPE_MPV)) return 1;
  int track = 2;
  Play(player, argv[track]);
  if (mpv && track + 1 < argc) Append(player, argv[track + 1]);
  for (size_t seen = 0;; ++seen) {
    player_event_t e;
    if (!NextEvent(seen, e)) return 1;
    if (e == PLAYER_EVENT_PLAYBACK_START) continue;
    if (++track >= argc) break;
    if (e == PLAYER_EVENT_PLAYBACK_NEXT && track + 1 < argc) Append(player, argv[track + 1]);
    if (e == PLAYER_EVENT_PLAYBACK_FINISHED) Play(player, argv[track]);
  }
  // Each join: from an end to the next start.
  Clock::time_point ended;
  for (auto& ev : g_record.events) {
    if (ev.first == PLAYER_EVENT_PLAYBACK_START && ended != Clock::time_point()) {
      std::printf("join %.1f ms\n", std::chrono::duration<double, std::milli>(ev.second - ended).count());
    }
    if (ev.first != PLAYER_EVENT_PLAYBACK_START) ended = ev.second;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the last sound leaves the output
  player_uninit(player);
  return 0;
}
