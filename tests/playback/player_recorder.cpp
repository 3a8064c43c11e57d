/*
 * Stands in for the player layer by turning each playback command into a line of text and
 * answering queries from preset values. The recorder functions and the C functions share the
 * variables below: a test presets the answers, runs program code that calls the C side, then
 * compares the collected lines. Nothing plays and time does not advance by itself; the position
 * changes only through a preset, a seek or a reset.
 */
#include "player_recorder.h"

#include <cstdlib>
#include <memory>

struct mrl_s {
  std::string location;
};

namespace {
std::vector<std::string> calls;
// Owns what mrl_new hands out, so those pointers stay valid until Reset clears the list; one kept
// beyond that dangles.
std::vector<std::unique_ptr<mrl_s>> resources;
int timepos = 0;
player_type_t type = PLAYER_TYPE_MPLAYER;
bool refuse = false;
int refuseStarts = 0;
// Only its address matters: it gives a non-null player to pass around.
char handle;
std::function<void()> onStart;

void Record(const std::string& call) { calls.push_back(call); }
std::string Name(const mrl_t* mrl) { return mrl ? mrl->location : "(null)"; }
}  // namespace

namespace recorder {
const std::vector<std::string>& Calls() { return calls; }
// Presets are dropped along with the calls, so SetType, RefuseStarts and the like must come after
// Reset or Start, not before.
void Reset() {
  calls.clear();
  resources.clear();
  timepos = 0;
  type = PLAYER_TYPE_MPLAYER;
  refuse = false;
  refuseStarts = 0;
  onStart = nullptr;
}
void SetTimePos(int ms) { timepos = ms; }
void SetType(player_type_t t) { type = t; }
void RefuseResources(bool r) { refuse = r; }
void RefuseStarts(int count) { refuseStarts = count; }
player_t* Handle() { return reinterpret_cast<player_t*>(&handle); }
void OnStart(std::function<void()> action) { onStart = std::move(action); }
void Start(playerstruct& player) {
  StartPlayer(player);
  Reset();
}
}  // namespace recorder

extern "C" {

player_t* player_init(player_type_t type, player_ao_t ao, player_vo_t vo, player_verbosity_level_t verbosity,
                      unsigned long winid, player_event_cb_t) {
  Record("player_init " + std::to_string(type) + " " + std::to_string(ao) + " " + std::to_string(vo) + " " +
         std::to_string(verbosity) + " " + std::to_string(winid));
  // The call is already recorded, so a refused start shows too: with a count of 2, two calls
  // return null and the third succeeds.
  if (refuseStarts > 0) {
    --refuseStarts;
    return nullptr;
  }
  return recorder::Handle();
}

player_type_t player_get_type(player_t*) { return type; }
void player_uninit(player_t*) { Record("player_uninit"); }

mrl_t* mrl_new(player_t*, mrl_resource_t res, void* args) {
  auto* local = static_cast<mrl_resource_local_args_t*>(args);
  std::string location = local && local->location ? local->location : "(null)";
  Record("mrl_new " + std::to_string(res) + " " + location);
  // A refusal returns before the frees, leaving the arguments with the caller.
  if (refuse || !local) return nullptr;
  // A resource owns its arguments, as with the real layer.
  std::free(local->location);
  std::free(local);
  resources.push_back(std::make_unique<mrl_s>(mrl_s{location}));
  return resources.back().get();
}

void player_mrl_remove_all(player_t*) { Record("player_mrl_remove_all"); }
void player_mrl_append(player_t*, mrl_t* mrl, player_mrl_add_t when) {
  Record("player_mrl_append " + Name(mrl) + " " + std::to_string(when));
}
void player_playback_start(player_t*) {
  Record("player_playback_start");
  if (onStart) onStart();
}
void player_playback_stop(player_t*) { Record("player_playback_stop"); }
void player_playback_pause(player_t*) { Record("player_playback_pause"); }
// The position goes where an absolute seek sends it, as with a real player.
void player_playback_seek(player_t*, int value, player_pb_seek_t seek) {
  Record("player_playback_seek " + std::to_string(value) + " " + std::to_string(seek));
  // Seconds become milliseconds, so 100 gives 100000; other seek kinds leave the position alone.
  if (seek == PLAYER_PB_SEEK_ABSOLUTE) timepos = value * 1000;
}
void player_set_volume(player_t*, int volume) { Record("player_set_volume " + std::to_string(volume)); }
// std::to_string writes six decimals, so a gain of 0 reads "0.000000".
void player_set_gain(player_t*, double db) { Record("player_set_gain " + std::to_string(db)); }
void player_playback_seek_ms(player_t*, int ms) {
  Record("player_playback_seek_ms " + std::to_string(ms));
  timepos = ms;
}

int player_get_time_pos(player_t*) {
  Record("player_get_time_pos");
  return timepos;
}

}  // extern "C"
