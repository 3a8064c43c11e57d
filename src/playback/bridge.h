// The program's side of the player layer: its event callback and the track loader.
#pragma once
#include <string>

#include "player.h"

int event_cb(player_event_t e, void* data);
// Makes file the only entry of the play list, stopping what plays.
void load_track(player_t* player, std::string file);
// Appends file to the play list, for the player to follow the current track with it.
void queue_track(player_t* player, const std::string& file);
