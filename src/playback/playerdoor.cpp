// The one door to the player layer: its start and end, the play list, the transport calls, and the
// mailbox that brings the layer's events over from its thread.
#include "playback/playerdoor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "host/log.h"
#include "host/wake.h"
#include "playback/state.h"
#include "playback/volume.h"

namespace {

// The mailbox: written on the layer's thread, taken on the main thread.
std::mutex mailboxLock;
playereventsstruct mailbox;

// Events of a stopped, replaced or ended player are not taken: once the layer's stop, start or end has
// returned, it raises none of them any more.
void DropPlayerEvents() {
  std::lock_guard<std::mutex> lock(mailboxLock);
  mailbox = playereventsstruct();
}

// A resource for file, or null when the layer refuses it (the arguments then stay ours and are freed).
mrl_t* NewResource(player_t* player, const std::string& file) {
  auto* args = static_cast<mrl_resource_local_args_t*>(std::calloc(1, sizeof(mrl_resource_local_args_t)));
  if (!args) return nullptr;
  args->location = strdup(file.c_str());
  mrl_t* mrl = args->location ? mrl_new(player, MRL_RESOURCE_FILE, args) : nullptr;
  if (!mrl) {
    std::free(args->location);
    std::free(args);
  }
  return mrl;
}

player_t* Init(const playerstruct& player) {
  return player_init(player.type, player.ao, player.vo, player.verbosity, 0, event_cb);
}

// When mpv was chosen and libmpv could not start, MPlayer plays: logged, and player.type says so.
void NoteFallback(playerstruct& player) {
  if (!player.handle || player_get_type(player.handle) == player.type) return;
  Log("Player: libmpv could not start, playing with MPlayer");
  player.type = PLAYER_TYPE_MPLAYER;
}

}  // namespace

playerstruct::~playerstruct() { EndPlayer(*this); }

// ---- start and end

void ChooseSoundOutput(const std::string& audio, playerstruct& player) {
  if (audio == "default") {
    player.ao = PLAYER_AO_AUTO;
    player.aotext = "default";
  }
  if (audio == "digital") {
    player.ao = PLAYER_AO_SPDIF;
    player.aotext = "digital";
  }
  if (audio == "bluetooth") {
    player.ao = PLAYER_AO_BLUETOOTH;
    player.aotext = "bluetooth";
  }
}

bool StartPlayer(playerstruct& player) {
  player.handle = Init(player);
  NoteFallback(player);
  return player.handle != nullptr;
}

PlayerStart::~PlayerStart() {
  if (worker.joinable()) worker.join();
  player_uninit(started);
}

void BeginPlayerStart(PlayerStart& start, const playerstruct& player) {
  start.type = player.type;
  start.ao = player.ao;
  start.worker = std::thread([&start, type = player.type, ao = player.ao, vo = player.vo, verbosity = player.verbosity] {
    start.started = player_init(type, ao, vo, verbosity, 0, event_cb);
  });
}

bool FinishPlayerStart(PlayerStart& start, playerstruct& player) {
  if (!start.worker.joinable() || start.type != player.type || start.ao != player.ao) {
    if (start.worker.joinable()) start.worker.join();
    player_uninit(start.started);
    start.started = nullptr;
    BeginPlayerStart(start, player);
  }
  start.worker.join();
  player.handle = start.started;
  start.started = nullptr;
  NoteFallback(player);
  return player.handle != nullptr;
}

void RestartPlayer(playerstruct& player, const std::string& audio, bool newaudio, player_type_t type) {
  if (Playing == PLAYING) player_playback_stop(player.handle);
  EndPlayer(player);
  if (newaudio) {
    ChooseSoundOutput(audio, player);
    Log("Audio output set to ", player.aotext);
  }
  player.type = type;
  player.handle = Init(player);
  if (!player.handle && player.ao != PLAYER_AO_AUTO) {
    Log("Audio output ", player.aotext, " could not be started, trying default");
    player.ao = PLAYER_AO_AUTO;
    player.aotext = "default";
    player.handle = Init(player);
    if (player.handle) Log("Audio output set to default for this run; ", audio, " stays chosen for the next start");
  }
  NoteFallback(player);
  if (!player.handle) Log("Audio: mplayer process could not be started, playback unavailable");
  SetPlayerLevel(player, Volume);
}

void EndPlayer(playerstruct& player) {
  if (!player.handle) return;
  player_uninit(player.handle);
  player.handle = nullptr;
  DropPlayerEvents();
}

// ---- playing

void PlayFile(playerstruct& player, const std::string& path, double gain) {
  player.trackstartms = 0;
  player_set_gain(player.handle, gain);
  load_track(player.handle, path);
  player_playback_start(player.handle);
}

void QueueFile(playerstruct& player, const std::string& path, double gain) {
  player_set_gain(player.handle, gain);
  queue_track(player.handle, path);
}

bool PlaysAhead(const playerstruct& player) { return player_get_type(player.handle) == PLAYER_TYPE_MPV; }

void PlayLoaded(playerstruct& player) {
  player_playback_start(player.handle);
  if (player.trackstartms > 0) SeekPlayerInFile(player, player.trackstartms);
}

void StopPlayer(playerstruct& player) {
  player_playback_stop(player.handle);
  DropPlayerEvents();
}

void PausePlayer(playerstruct& player) { player_playback_pause(player.handle); }

void SeekPlayer(playerstruct& player, int second) {
  if (player.trackstartms == 0) {
    player_playback_seek(player.handle, second, PLAYER_PB_SEEK_ABSOLUTE);
  } else {
    SeekPlayerInFile(player, player.trackstartms + second * 1000LL);
  }
}

void PlaceTrackInFile(playerstruct& player, long long startms) { player.trackstartms = std::max(0LL, startms); }

void SeekPlayerInFile(playerstruct& player, long long ms) {
  player_playback_seek_ms(player.handle, static_cast<int>(std::clamp(ms, 0LL, static_cast<long long>(INT_MAX))));
}

int PlayerFilePosition(const playerstruct& player) { return player_get_time_pos(player.handle); }

void SetPlayerLevel(playerstruct& player, int level) { player_set_volume(player.handle, level); }

int PlayerPosition(const playerstruct& player) {
  const long long ms = PlayerFilePosition(player);
  if (player.trackstartms == 0) return static_cast<int>(ms);
  return static_cast<int>(std::max(0LL, ms - player.trackstartms));
}

// ---- the layer's events

int event_cb(player_event_t e, void*) {
  Log("Event Raised: ", static_cast<int>(e));
  const bool output = e == PLAYER_EVENT_OUTPUT_LOST || e == PLAYER_EVENT_OUTPUT_BACK;
  if (e != PLAYER_EVENT_PLAYBACK_FINISHED && e != PLAYER_EVENT_PLAYBACK_NEXT && !output) return 0;
  {
    std::lock_guard<std::mutex> lock(mailboxLock);
    if (e == PLAYER_EVENT_PLAYBACK_FINISHED) mailbox.finished = true;
    if (e == PLAYER_EVENT_PLAYBACK_NEXT) ++mailbox.movedon;
    if (output) mailbox.output.push_back(e);
  }
  // The loop moves on to the next track, shows the one the player moved on to, or the output's state.
  WakeMainLoop();
  return 0;
}

playereventsstruct TakePlayerEvents() {
  std::lock_guard<std::mutex> lock(mailboxLock);
  const playereventsstruct taken = mailbox;
  mailbox = playereventsstruct();
  return taken;
}

void load_track(player_t* player, std::string file) {
  mrl_t* mrl = NewResource(player, file);
  if (!mrl) return;  // refused: the play list stays as it was
  player_playback_stop(player);
  DropPlayerEvents();  // no event of the stopped track is raised any more
  player_mrl_remove_all(player);
  player_mrl_append(player, mrl, PLAYER_MRL_ADD_QUEUE);
}

void queue_track(player_t* player, const std::string& file) {
  if (mrl_t* mrl = NewResource(player, file)) player_mrl_append(player, mrl, PLAYER_MRL_ADD_QUEUE);
}
