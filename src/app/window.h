#pragma once
#include <SDL_syswm.h>

// SDL, SDL_ttf, icon, video mode and caption. 0 when the window is up, else the exit status (1).
int BringUpWindow();

// What SDL tells of its window's X connection; false for video drivers without one.
bool XWindowInfo(SDL_SysWMinfo& info);
