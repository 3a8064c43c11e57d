// The player layer's interface: the play list, the numbering of loads and
// the gate every event passes, over a back end that plays (backend.h).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "backend.h"

struct mrl_s {
  mrl_resource_local_args_t* args;  // owned, with args->location
  double gain = 0;                  // dB it plays at, taken when it is listed
};

struct player_s {
  mediaplayer::BackendConfig config;
  player_type_t type = PLAYER_TYPE_MPLAYER;  // the back end that plays

  // Touched by the controlling thread only.
  std::vector<mrl_t*> unlisted;  // made by mrl_new and not (yet) appended
  std::unique_ptr<mediaplayer::Backend> backend;

  // Taken by load, stop and uninit, and held while an event is checked and
  // raised: once one of them returns, no event of an earlier load, or of a
  // stopped one, reaches the program.
  std::mutex gate;
  player_event_cb_t event_cb = nullptr;
  std::vector<mrl_t*> playlist;  // the front plays; PLAYBACK_NEXT drops it
  uint64_t numbers = 0;   // the last load number handed out
  uint64_t load = 0;      // the current load's number; 0 before the first
  uint64_t queued = 0;    // the load handed over to follow it; 0 for none
  bool stopped = true;    // the current load was stopped (or there is none)
  bool finished = false;  // the current load has raised PLAYBACK_FINISHED
  double next_gain = 0;   // dB for the entries listed from now on (controlling thread)
  double gain = 0;        // dB of the current load
  bool ending = false;    // player_uninit began: nothing more is raised
};

namespace {

void FreeMrl(mrl_t* mrl) {
  std::free(mrl->args->location);
  std::free(mrl->args);
  delete mrl;
}

void FreeAll(std::vector<mrl_t*>& list) {
  for (mrl_t* mrl : list) FreeMrl(mrl);
  list.clear();
}

// Whether an event of load `load` still speaks for the current track (or,
// for PLAYBACK_NEXT, for the one queued after it). Gate held.
bool Belongs(const player_t* p, player_event_t e, uint64_t load) {
  if (p->ending || p->finished) return false;
  if (e == PLAYER_EVENT_PLAYBACK_NEXT) return !p->stopped && p->queued != 0 && load == p->queued;
  if (load != p->load) return false;
  return e == PLAYER_EVENT_PLAYBACK_STOP ? p->stopped : !p->stopped;
}

// The back end moved on to the queued load: it is the current one now. Gate held.
void MoveOn(player_t* p) {
  if (!p->playlist.empty()) {
    FreeMrl(p->playlist.front());
    p->playlist.erase(p->playlist.begin());
  }
  p->load = p->queued;
  p->queued = 0;
  // The back end plays it at the gain it was handed with it.
  if (!p->playlist.empty()) p->gain = p->playlist.front()->gain;
}

// The back end's report, on its thread: raised under the gate when it belongs.
void RaiseEvent(void* owner, player_event_t e, uint64_t load) {
  player_t* p = static_cast<player_t*>(owner);
  std::lock_guard<std::mutex> lock(p->gate);
  if (!Belongs(p, e, load)) return;
  if (e == PLAYER_EVENT_PLAYBACK_FINISHED) p->finished = true;
  if (e == PLAYER_EVENT_PLAYBACK_NEXT) MoveOn(p);
  if (p->event_cb) p->event_cb(e, nullptr);
}

std::unique_ptr<mediaplayer::Backend> StartBackend(player_t* p) {
  if (p->type == PLAYER_TYPE_MPV) {
    // The caller tells by player_get_type, and says so in its own log.
    if (auto mpv = mediaplayer::StartMpv(p->config)) return mpv;
    p->type = PLAYER_TYPE_MPLAYER;
  }
  return mediaplayer::StartMplayer(p->config);
}

// Hands the entry after the playing one to the back end, once. Gate held.
void QueueNext(player_t* p) {
  if (p->stopped || p->finished || p->queued != 0 || p->playlist.size() < 2) return;
  p->queued = ++p->numbers;
  p->backend->Queue(p->playlist[1]->args->location, p->queued, p->playlist[1]->gain);
}

}  // namespace

extern "C" {

player_t* player_init(player_type_t type, player_ao_t ao, player_vo_t, player_verbosity_level_t verbosity,
                      unsigned long, player_event_cb_t event_cb) {
  if (type != PLAYER_TYPE_MPLAYER && type != PLAYER_TYPE_MPV) return nullptr;
  player_t* p = new (std::nothrow) player_s;
  if (!p) return nullptr;
  p->type = type;
  p->config.ao = ao;
  p->config.verbosity = verbosity;
  p->config.sink.raise = RaiseEvent;
  p->config.sink.owner = p;
  p->event_cb = event_cb;
  p->backend = StartBackend(p);
  if (!p->backend) {
    delete p;
    return nullptr;
  }
  return p;
}

player_type_t player_get_type(player_t* p) { return p ? p->type : PLAYER_TYPE_MPLAYER; }

void player_uninit(player_t* p) {
  if (!p) return;
  {
    std::lock_guard<std::mutex> lock(p->gate);
    p->ending = true;
  }
  p->backend.reset();  // outside the gate: its thread may be waiting there
  FreeAll(p->playlist);
  FreeAll(p->unlisted);
  delete p;
}

mrl_t* mrl_new(player_t* p, mrl_resource_t res, void* args) {
  auto* local = static_cast<mrl_resource_local_args_t*>(args);
  if (!p || res != MRL_RESOURCE_FILE || !local || !local->location || !*local->location) return nullptr;
  mrl_t* mrl = new (std::nothrow) mrl_s{local};
  if (mrl) p->unlisted.push_back(mrl);
  return mrl;
}

void player_mrl_remove_all(player_t* p) {
  if (!p) return;
  std::lock_guard<std::mutex> lock(p->gate);
  FreeAll(p->playlist);
  // What was handed over in advance is no longer listed: the playing track ends as usual.
  if (p->queued != 0 && p->backend) p->backend->Queue(std::string(), 0, 0);
  p->queued = 0;
}

void player_mrl_append(player_t* p, mrl_t* mrl, player_mrl_add_t when) {
  if (!p || !mrl) return;
  // Only a resource of this player that is not listed yet, so none is freed twice.
  auto it = std::find(p->unlisted.begin(), p->unlisted.end(), mrl);
  if (it == p->unlisted.end()) return;
  p->unlisted.erase(it);
  mrl->gain = p->next_gain;
  if (when == PLAYER_MRL_ADD_NOW) {
    {
      std::lock_guard<std::mutex> lock(p->gate);
      p->playlist.insert(p->playlist.begin(), mrl);
    }
    player_playback_start(p);
    return;
  }
  std::lock_guard<std::mutex> lock(p->gate);
  p->playlist.push_back(mrl);
  if (p->backend) QueueNext(p);
}

void player_playback_start(player_t* p) {
  if (!p) return;
  {
    std::lock_guard<std::mutex> lock(p->gate);
    if (p->playlist.empty()) return;
  }
  // The back end died since the last track: a fresh one carries on. Replaced
  // outside the gate, as the old one's thread may be waiting there.
  if (!p->backend || !p->backend->Alive()) {
    p->backend.reset();
    p->backend = StartBackend(p);
    if (!p->backend) return;
  }
  std::lock_guard<std::mutex> lock(p->gate);
  if (p->playlist.empty()) return;
  p->load = ++p->numbers;
  p->queued = 0;
  p->stopped = p->finished = false;
  p->backend->Load(p->playlist.front()->args->location, p->load);
  p->gain = p->playlist.front()->gain;
  p->backend->SetLevel(p->config.volume, p->gain);
  QueueNext(p);
}

void player_playback_stop(player_t* p) {
  if (!p) return;
  std::lock_guard<std::mutex> lock(p->gate);
  p->stopped = true;
  p->queued = 0;
  if (p->backend) p->backend->Stop();
}

void player_playback_pause(player_t* p) {
  if (p && p->backend) p->backend->Pause();
}

void player_playback_seek(player_t* p, int value, player_pb_seek_t seek) {
  if (p && p->backend) p->backend->Seek(value, seek);
}

void player_playback_seek_ms(player_t* p, int ms) {
  if (p && p->backend) p->backend->SeekMs(std::max(0, ms));
}

void player_set_volume(player_t* p, int volume) {
  if (!p) return;
  p->config.volume = std::max(0, std::min(volume, 100));
  std::lock_guard<std::mutex> lock(p->gate);  // the gain changes where the back end moves on
  if (p->backend) p->backend->SetLevel(p->config.volume, p->gain);
}

void player_set_gain(player_t* p, double db) {
  if (!p) return;
  p->next_gain = std::isnan(db) ? 0 : std::max(-30.0, std::min(db, 12.0));
}

int player_get_time_pos(player_t* p) {
  return p && p->backend ? p->backend->Position() : 0;
}

}  // extern "C"
