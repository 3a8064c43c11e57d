#include "app/playerstart.h"

#include "host/log.h"
#include "playback/bridge.h"

PlayerStart::~PlayerStart() { player_uninit(FinishPlayerStart(*this)); }

void BeginPlayerStart(PlayerStart& start, const mainstruct& m) {
  start.worker = std::thread([&start, type = m.type, ao = m.ao, vo = m.vo, verbosity = m.verbosity] {
    start.player = player_init(type, ao, vo, verbosity, 0, event_cb);
  });
}

void NotePlayerFallback(mainstruct& m) {
  if (!m.player || player_get_type(m.player) == m.type) return;
  Log("Player: libmpv could not start, playing with MPlayer");
  m.type = PLAYER_TYPE_MPLAYER;
}

player_t* FinishPlayerStart(PlayerStart& start) {
  if (start.worker.joinable()) start.worker.join();
  player_t* player = start.player;
  start.player = nullptr;
  return player;
}
