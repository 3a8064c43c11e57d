#pragma once
// SDL, SDL_ttf, icon, video mode and caption. 0 when the window is up, else the exit status (1).
int BringUpWindow();
