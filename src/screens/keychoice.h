// Keys that the key table binds and the screens name, chosen in this one place.
#pragma once
#include <SDL.h>

// Steps the sleep timer on: off, 15 ... 90 minutes, the end of the album.
const SDLKey SleepTimerKey = SDLK_BACKSPACE;
constexpr char SleepTimerKeyName[] = "Backspace";
