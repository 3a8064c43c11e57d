// Which player plays: MPlayer (the default) or mpv, which follows each track of an album without a gap.
#pragma once

#include <string>

#include "player.h"

// The player a settings value names: "mpv", else MPlayer ("mplayer", none, or anything else).
player_type_t PlayerFromSetting(const std::string& value);
// The settings value that names a player.
const char* PlayerSetting(player_type_t type);
