// On-screen buttons: the record, the closed set of actions, drawing and hit-testing.
#pragma once

#include <SDL.h>
#include <string>
#include <vector>

enum enumbuttonaction {
  ACTIONNONE = 0,
  ACTIONEJECT = 1,
  ACTIONSTOP = 2,
  ACTIONPAUSE = 3,
  ACTIONPLAY = 4,
  ACTIONPREVIOUS = 5,
  ACTIONNEXT = 6,
  ACTIONLEFT = 7,
  ACTIONRIGHT = 8,
  ACTIONPLAYING = 9,
  ACTIONMINIMISE = 10,
  ACTIONHELP = 11,
  ACTIONPROGRESS = 12,
  ACTIONCOVER1 = 13,
  ACTIONCOVER2 = 14,
  ACTIONCOVER3 = 15,
  ACTIONCOVER4 = 16,
  ACTIONCOVER5 = 17,
  ACTIONCOVER6 = 18,
  ACTIONCOVER7 = 19,
  ACTIONCHECK1 = 20,
  ACTIONCHECKDEFAULT = 21,
  ACTIONCHECKSPDIF = 22,
  ACTIONCHECKBLUETOOTH = 23,
  BROWSER1 = 24,
  ACTIONPLAYERMPLAYER = 25,
  ACTIONPLAYERMPV = 26,
  ACTIONALBUMSTARTBEGINNING = 27,
  ACTIONALBUMSTARTLASTPLACE = 28,
  ACTIONORDERPATH = 29,
  ACTIONORDERADDED = 30
};

struct buttonstruct {
  SDL_Rect rect;
  std::string imageup;    // picture shown normally, or "none"
  std::string imagedown;  // picture shown while status is set; album folder on cover buttons
  enumbuttonaction action;
  bool status;

  buttonstruct(SDL_Rect R, std::string IU, std::string ID, enumbuttonaction act, bool stat)
      : rect(R), imageup(std::move(IU)), imagedown(std::move(ID)), action(act), status(stat) {}
};

SDL_Rect BuildRect(int x, int y, int w, int h);
int CheckPointInRect(const SDL_Rect* rect, int pointx, int pointy);
enumbuttonaction CheckButtons(std::vector<buttonstruct>& buttonlist, int buttonx, int buttony);
void DrawButtons(SDL_Surface* screensurf, const std::vector<buttonstruct>& buttonlist, bool ImageUpOnly);
// A cover of the album strip drawn side x side with its top-left corner at (x, y), clipped by the
// surface: made from the kept picture of the smallest of `sides` not below `side` (the largest when
// none is). A cover not decoded yet is left to the decode-ahead worker and the bare placeholder
// stands in; "none" draws nothing.
void DrawCoverSized(SDL_Surface* screensurf, const std::string& picture, int x, int y, int side,
                    const std::vector<int>& sides);

// The rest of the button toolkit: part of its published interface and kept working, but the program
// does not call it today (not dead code).
void ButtonsUp(std::vector<buttonstruct>& buttonlist);
