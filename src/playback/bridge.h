// The program's side of the playback layer: its event callback and the track loader.
#pragma once
#include <string>

#include "player.h"

int event_cb(player_event_t e, void* data);
void load_track(player_t* player, std::string file);
