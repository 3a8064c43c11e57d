// Pixel helpers for the playback tests, over the test window (OpenTestWindow).
#pragma once

#include <SDL.h>

#include <string>

#include "testsupport.h"

// Fills the whole of screen with one colour.
void FillScreen(RGB c);
// Pixels of exactly colour c inside the rectangle.
int CountColour(SDL_Surface* surf, SDL_Rect area, RGB c);
// Whether every pixel of the rectangle has colour c.
bool AllColour(SDL_Surface* surf, SDL_Rect area, RGB c);
// A black surface of the window's size and format, to draw what the screen should show. Caller frees.
SDL_Surface* BlankLikeScreen();
// The first pixel of the rectangle in which the two surfaces differ, as "x,y: a != b"; empty when alike.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b, SDL_Rect area);
