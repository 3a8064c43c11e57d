// A recording stand-in for the playback layer: defines every function of player.h, so test_playback
// links it instead of the real layer, and writes down each call in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "playback/playerdoor.h"
#include "player.h"

namespace recorder {

// The calls since the last Reset, one text each: the function's name, then its arguments after
// single spaces ("mrl_new /music/a/01.mp3", "player_playback_seek 100 1"). A resource is written as
// the location it was made from.
const std::vector<std::string>& Calls();
// Forgets the calls and the resources, sets the time position to 0 and accepts resources again.
void Reset();
// What player_get_time_pos answers from now on.
void SetTimePos(int ms);
// What player_get_type answers from now on (Reset: PLAYER_TYPE_MPLAYER). A query: not written down.
void SetType(player_type_t type);
// The next count calls of player_init fail (return null), as when a player or an output cannot start.
void RefuseStarts(int count);
// When true, mrl_new refuses every resource (returns null).
void RefuseResources(bool refuse);
// A handle to pass around; the stand-in never looks inside it.
player_t* Handle();
// Starts player through the program's door on the stand-in, then forgets the calls that made.
void Start(playerstruct& player);
// Run by each player_playback_start after it is written down (for a track
// whose end is raised the moment it starts); Reset clears it.
void OnStart(std::function<void()> action);

}  // namespace recorder
