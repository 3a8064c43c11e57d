/*
 * Converts settings to player types and back; the match is case-sensitive, so "MPV" comes back as
 * "mplayer".
 */
#include "playback/playerchoice.h"

player_type_t PlayerFromSetting(const std::string& value) {
  return value == "mpv" ? PLAYER_TYPE_MPV : PLAYER_TYPE_MPLAYER;
}

const char* PlayerSetting(player_type_t type) { return type == PLAYER_TYPE_MPV ? "mpv" : "mplayer"; }
