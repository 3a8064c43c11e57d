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
  if (e == PLAYER_EVENT_PLAYBACK_FINISHED) {
    Playing = TRACKFINISHED;
    WakeMainLoop();  // the loop moves on to the next track
  }
  return 0;
}

void load_track(player_t* player, std::string file) {
  auto* args = static_cast<mrl_resource_local_args_t*>(std::calloc(1, sizeof(mrl_resource_local_args_t)));
  if (!args) return;
  args->location = strdup(file.c_str());
  mrl_t* mrl = args->location ? mrl_new(player, MRL_RESOURCE_FILE, args) : nullptr;
  if (!mrl) {
    // Refused: the arguments stay ours and the play list stays as it was.
    std::free(args->location);
    std::free(args);
    return;
  }
  player_playback_stop(player);
  player_mrl_remove_all(player);
  player_mrl_append(player, mrl, PLAYER_MRL_ADD_QUEUE);
}
