#pragma once
#include <SDL.h>

#include "app/commands.h"

// The action a key is bound to (COMMAND_NONE for an unbound key, after its log line).
action KeyAction(SDLKey key);
void HandleKey(mainstruct& m, SDLKey key);
