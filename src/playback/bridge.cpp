// The program's side of the playback layer: the event callback, run on the
// layer's thread, and the loader that puts one file into the play list.
#include "playback/bridge.h"

#include <cstdlib>
#include <cstring>

#include "playback/state.h"
#include "host/log.h"
#include "host/wake.h"

int event_cb(player_event_t e, void*) {
  Log("Event Raised: ", static_cast<int>(e));
  if (e == PLAYER_EVENT_PLAYBACK_FINISHED) Playing = TRACKFINISHED;
  if (e == PLAYER_EVENT_PLAYBACK_NEXT) ++TracksMovedOn;
  // A track that plays waits for its output, and plays again once it is back; a paused or a finished
  // one stays as it is.
  enumPlayStatus from = e == PLAYER_EVENT_OUTPUT_LOST ? PLAYING : NOOUTPUT;
  if (e == PLAYER_EVENT_OUTPUT_LOST && Playing.compare_exchange_strong(from, NOOUTPUT))
    Log("Playback: Sound output lost, waiting for it to come back");
  if (e == PLAYER_EVENT_OUTPUT_BACK && Playing.compare_exchange_strong(from, PLAYING))
    Log("Playback: Sound output back, playing on");
  // The loop moves on to the next track, shows the one the player moved on to, or the new state.
  if (e != PLAYER_EVENT_PLAYBACK_START && e != PLAYER_EVENT_PLAYBACK_STOP) WakeMainLoop();
  return 0;
}

namespace {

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

}  // namespace

void load_track(player_t* player, std::string file) {
  mrl_t* mrl = NewResource(player, file);
  if (!mrl) return;  // refused: the play list stays as it was
  player_playback_stop(player);
  TracksMovedOn = 0;  // no move of the stopped track is raised any more
  player_mrl_remove_all(player);
  player_mrl_append(player, mrl, PLAYER_MRL_ADD_QUEUE);
}

void queue_track(player_t* player, const std::string& file) {
  if (mrl_t* mrl = NewResource(player, file)) player_mrl_append(player, mrl, PLAYER_MRL_ADD_QUEUE);
}
