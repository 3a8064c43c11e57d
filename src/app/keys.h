#pragma once
#include <SDL.h>

#include "app/state.h"

void HandleKey(mainstruct& m, SDLKey key);
