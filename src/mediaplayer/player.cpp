// The playback layer's interface: a play list of local files played by one
// MPlayer child process in slave mode.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

#include "internal.h"
#include "slave.h"

namespace {

using mediaplayer::Clock;
using std::chrono::milliseconds;

const milliseconds kAnswerWait(200);    // longest get_time_pos waits for MPlayer
const milliseconds kQueryRepeat(200);   // an unanswered position query is repeated after this
const milliseconds kExtrapolate(1000);  // how long one answer serves, counted on by the clock

int ClampMs(long long ms) { return static_cast<int>(std::max(0LL, std::min<long long>(ms, INT_MAX))); }

long long MsSince(Clock::time_point then, Clock::time_point now) {
  return std::chrono::duration_cast<milliseconds>(now - then).count();
}

void FreeMrl(mrl_t* mrl) {
  std::free(mrl->args->location);
  std::free(mrl->args);
  delete mrl;
}

void FreeAll(std::vector<mrl_t*>& list) {
  for (mrl_t* mrl : list) FreeMrl(mrl);
  list.clear();
}

// Starts a new position generation: answers to earlier queries no longer count.
void ResetPosition(player_t* p, long long ms) {
  p->last_ms = ClampMs(ms);
  p->pos_valid = false;
  ++p->pos_gen;
}

// Asks MPlayer for the position unless a query of this generation is on
// its way. pausing_keep_force keeps a paused MPlayer paused.
void RequestPosition(player_t* p, Clock::time_point now) {
  mediaplayer::Child& c = p->child;
  bool asked = !c.time_queries.empty() && c.time_query_gen == p->pos_gen;
  if (asked && now - c.time_query_at < kQueryRepeat) return;
  if (!mediaplayer::SendLine(p, "pausing_keep_force get_time_pos\n")) return;
  if (c.time_queries.size() > 32) c.time_queries.clear();  // lost answers: start counting afresh
  c.time_queries.push_back(p->pos_gen);
  c.time_query_gen = p->pos_gen;
  c.time_query_at = now;
}

// MPlayer's latest answer still describes the position: always while
// paused, and for a while when playing, as the position moves with the clock.
bool PositionFresh(const player_t* p, Clock::time_point now) {
  return p->pos_valid && (p->paused || now - p->pos_at <= kExtrapolate);
}

int PositionAt(const player_t* p, Clock::time_point now) {
  if (p->paused) return p->pos_ms;
  return ClampMs(p->pos_ms + MsSince(p->pos_at, now));
}

// Sends the first resource of the play list to MPlayer as the new current track.
void LoadCurrent(player_t* p) {
  p->stopped = p->done = p->paused = false;
  p->load_at = Clock::now();
  ResetPosition(p, 0);
  mediaplayer::SendLoad(p, p->playlist.front()->quoted);
}

bool ChildRunning(player_t* p) {
  std::lock_guard<std::mutex> lock(p->mu);
  return p->child.running;
}

}  // namespace

extern "C" {

player_t* player_init(player_type_t type, player_ao_t ao, player_vo_t, player_verbosity_level_t verbosity,
                      unsigned long, player_event_cb_t event_cb) {
  if (type != PLAYER_TYPE_MPLAYER) return nullptr;
  player_t* p = new (std::nothrow) player_s;
  if (!p) return nullptr;
  p->ao = ao;
  p->verbosity = verbosity;
  p->event_cb = event_cb;
  if (!mediaplayer::SpawnChild(p)) {
    delete p;
    return nullptr;
  }
  return p;
}

void player_uninit(player_t* p) {
  if (!p) return;
  mediaplayer::EndChild(p);
  FreeAll(p->playlist);
  FreeAll(p->unlisted);
  delete p;
}

mrl_t* mrl_new(player_t* p, mrl_resource_t res, void* args) {
  auto* local = static_cast<mrl_resource_local_args_t*>(args);
  if (!p || res != MRL_RESOURCE_FILE || !local || !local->location) return nullptr;
  // A path with a line break stays a resource, with nothing to pass on: it
  // ends when started, like a file MPlayer cannot open (see SendLoad).
  std::string quoted;
  if (!*local->location) return nullptr;
  mediaplayer::QuotePath(local->location, quoted);
  mrl_t* mrl = new (std::nothrow) mrl_s{local, quoted};
  if (mrl) p->unlisted.push_back(mrl);
  return mrl;
}

void player_mrl_remove_all(player_t* p) {
  if (p) FreeAll(p->playlist);
}

void player_mrl_append(player_t* p, mrl_t* mrl, player_mrl_add_t when) {
  if (!p || !mrl) return;
  // Only a resource of this player that is not listed yet, so none is freed twice.
  auto it = std::find(p->unlisted.begin(), p->unlisted.end(), mrl);
  if (it == p->unlisted.end()) return;
  p->unlisted.erase(it);
  if (when == PLAYER_MRL_ADD_NOW) {
    p->playlist.insert(p->playlist.begin(), mrl);
    player_playback_start(p);
  } else {
    p->playlist.push_back(mrl);
  }
}

void player_playback_start(player_t* p) {
  if (!p || p->playlist.empty()) return;
  // MPlayer died since the last track: a fresh one carries on.
  if (!ChildRunning(p)) {
    mediaplayer::EndChild(p);
    if (!mediaplayer::SpawnChild(p)) return;
  }
  std::lock_guard<std::mutex> lock(p->mu);
  LoadCurrent(p);
}

void player_playback_stop(player_t* p) {
  if (!p) return;
  std::lock_guard<std::mutex> lock(p->mu);
  mediaplayer::SendLine(p, "stop\n");
  p->stopped = true;
  p->paused = false;
  ResetPosition(p, 0);
}

void player_playback_pause(player_t* p) {
  if (!p) return;
  std::lock_guard<std::mutex> lock(p->mu);
  if (!mediaplayer::TrackActive(p) || !mediaplayer::SendLine(p, "pause\n")) return;
  p->paused = !p->paused;
  ResetPosition(p, p->last_ms);
}

void player_playback_seek(player_t* p, int value, player_pb_seek_t seek) {
  if (!p) return;
  std::lock_guard<std::mutex> lock(p->mu);
  if (!mediaplayer::TrackActive(p)) return;
  long long target;
  std::string command;
  if (seek == PLAYER_PB_SEEK_ABSOLUTE) {
    target = std::max(0, value) * 1000LL;
    command = "pausing_keep_force seek " + std::to_string(std::max(0, value)) + " 2\n";
  } else if (seek == PLAYER_PB_SEEK_RELATIVE) {
    target = p->last_ms + value * 1000LL;
    command = "pausing_keep_force seek " + std::to_string(value) + " 0\n";
  } else {
    return;
  }
  if (mediaplayer::SendLine(p, command)) ResetPosition(p, target);
}

int player_get_time_pos(player_t* p) {
  if (!p) return 0;
  std::unique_lock<std::mutex> lock(p->mu);
  if (!mediaplayer::TrackStarted(p)) return p->last_ms;
  Clock::time_point now = Clock::now();
  RequestPosition(p, now);
  if (!PositionFresh(p, now)) {
    p->cv.wait_for(lock, kAnswerWait, [p] {
      return PositionFresh(p, Clock::now()) || !mediaplayer::TrackStarted(p);
    });
    now = Clock::now();
  }
  if (PositionFresh(p, now) && mediaplayer::TrackStarted(p)) p->last_ms = PositionAt(p, now);
  return p->last_ms;
}

}  // extern "C"
