/*
 * Holds the shared font and surface pointers, null at start; LoadFont fills font.
 */
#include "gui/draw.h"

TTF_Font* font = nullptr;
SDL_Surface* screen = nullptr;
SDL_Surface* icon = nullptr;
SDL_Surface* backgnd = nullptr;
SDL_Surface* backgnd2 = nullptr;
