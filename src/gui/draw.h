// Drawing primitives over SDL surfaces: text, pictures, bands of colour.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

// The window's surface, the font in use and the pictures the screens keep loaded.
extern TTF_Font* font;
extern SDL_Surface* screen;
extern SDL_Surface* icon;
extern SDL_Surface* backgnd;
extern SDL_Surface* backgnd2;

// Text (gui/text.cpp) is UTF-8; characters the font lacks come from an
// installed CJK font, else show as a replacement mark.
void LoadFont(int size);
// Draws text at (x, y) within width pixels: a text that does not fit is cut
// and ends with "…". Nothing is drawn outside the area.
void DrawTextFitted(SDL_Surface* worksurf, const std::string& text, int x, int y, int width, int fr, int fg,
                    int fb);
// The width in pixels of text drawn whole in the font in use (0 without one).
int TextWidth(const std::string& text);
// DrawTextFitted with the width up to the surface's right edge.
void DrawText(SDL_Surface* worksurf, const char* text, int x, int y, int fr, int fg, int fb);
// The program's own artwork lies under gfx/ (relative to its folder); only there
// is pure magenta the transparency key. Any other picture (a user's cover) is
// decoded whole and unkeyed, refused when too large (see gui/picture.h).
bool IsProgramArtwork(const std::string& file);
SDL_Surface* LoadImage(std::string file);
void matchColorKeys(SDL_Surface* src, SDL_Surface* dest);
void resizeImage(SDL_Surface*& img, double newwidth, double newheight);
void DrawImage(SDL_Surface* srcimg, int sx, int sy, int sw, int sh, SDL_Surface* dstimg, int dx, int dy, int alpha);
void DrawHorizLine(SDL_Surface* worksurf, int xstart, int xstop, int ypos, Uint8 R, Uint8 G, Uint8 B, int Width);
void DrawVertLine(SDL_Surface* worksurf, int ystart, int ystop, int xpos, Uint8 R, Uint8 G, Uint8 B, int Width);

// The rest of the drawing toolkit: part of its published interface and kept working, but no screen
// of the program calls them today (not dead code: a screen may use them without adding to the kit).
void DrawTextInt(SDL_Surface* worksurf, int number, int x, int y, int fr, int fg, int fb);
SDL_Surface* CreateBlankSurface(int width, int height);
void Slock(SDL_Surface* screen);
void Sulock(SDL_Surface* screen);
void DrawPixel(SDL_Surface* screen, int x, int y, Uint8 R, Uint8 G, Uint8 B);
