/*
 * Runs player_init on a worker thread; start.player is read only after the join, so it needs no
 * lock.
 */
#include "app/playerstart.h"

#include "host/log.h"
#include "playback/bridge.h"

PlayerStart::~PlayerStart() { player_uninit(FinishPlayerStart(*this)); }

void BeginPlayerStart(PlayerStart& start, player_type_t type, player_ao_t ao, const mainstruct& m) {
  start.type = type;
  start.ao = ao;
  // The worker writes through a reference: start must outlive it.
  start.worker = std::thread([&start, type, ao, vo = m.vo, verbosity = m.verbosity] {
    start.player = player_init(type, ao, vo, verbosity, 0, event_cb);
  });
}

player_t* FinishPlayerStartFor(PlayerStart& start, const mainstruct& m) {
  if (!start.worker.joinable() || start.type != m.type || start.ao != m.ao) {
    // Joins the old worker first, since assigning over a joinable std::thread terminates the
    // program.
    player_uninit(FinishPlayerStart(start));
    BeginPlayerStart(start, m.type, m.ao, m);
  }
  return FinishPlayerStart(start);
}

void NotePlayerFallback(mainstruct& m) {
  if (!m.player || player_get_type(m.player) == m.type) return;
  Log("Player: libmpv could not start, playing with MPlayer");
  m.type = PLAYER_TYPE_MPLAYER;
}

player_t* FinishPlayerStart(PlayerStart& start) {
  if (start.worker.joinable()) start.worker.join();
  player_t* player = start.player;
  // Cleared so that a second call or the destructor does not get a player already handed out.
  start.player = nullptr;
  return player;
}
