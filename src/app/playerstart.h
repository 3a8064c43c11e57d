// The player's start on a thread of its own: MPlayer loads while the window opens and the scan runs;
// the main thread takes the outcome before it paints anything.
#pragma once

#include <thread>

#include "app/state.h"

struct PlayerStart {
  player_t* player = nullptr;  // set by the worker; nullptr when MPlayer did not start
  player_type_t type = PLAYER_TYPE_MPLAYER;  // what it was begun with
  player_ao_t ao = PLAYER_AO_AUTO;
  std::thread worker;

  PlayerStart() = default;
  PlayerStart(const PlayerStart&) = delete;
  PlayerStart& operator=(const PlayerStart&) = delete;
  ~PlayerStart();  // waits for the worker and ends a player nobody took
};

// Starts player_init with this player and output, and m's video output and verbosity.
void BeginPlayerStart(PlayerStart& start, player_type_t type, player_ao_t ao, const mainstruct& m);
// Waits for the start to end: the player, or nullptr when MPlayer did not start.
player_t* FinishPlayerStart(PlayerStart& start);
// The player with m's player and output: the start begun already when it has them, else a new one.
player_t* FinishPlayerStartFor(PlayerStart& start, const mainstruct& m);
// When mpv was chosen and libmpv could not start, MPlayer plays: logged, and m.type says so.
void NotePlayerFallback(mainstruct& m);
