// MPlayer's start on a thread of its own: the main thread draws the strip while MPlayer loads, and
// takes the outcome once the strip is drawn, before anything plays.
#pragma once

#include <thread>

#include "app/state.h"

struct PlayerStart {
  player_t* player = nullptr;  // set by the worker; nullptr when MPlayer did not start
  std::thread worker;

  PlayerStart() = default;
  PlayerStart(const PlayerStart&) = delete;
  PlayerStart& operator=(const PlayerStart&) = delete;
  ~PlayerStart();  // waits for the worker and ends a player nobody took
};

// Starts player_init with m's settings.
void BeginPlayerStart(PlayerStart& start, const mainstruct& m);
// Waits for the start to end: the player, or nullptr when MPlayer did not start.
player_t* FinishPlayerStart(PlayerStart& start);
// When mpv was chosen and libmpv could not start, MPlayer plays: logged, and m.type says so.
void NotePlayerFallback(mainstruct& m);
