#pragma once
#include <string>

#include "player.h"

// Maps the "audio" setting to the player layer's output and its label.
// A value other than "default", "digital" and "bluetooth" leaves both as they were.
void ChooseSoundOutput(const std::string& audio, player_ao_t& ao, std::string& aotext);
