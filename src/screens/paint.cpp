// Painting of the main screen, the help screen, the credits and the information area.
#include "screens/paint.h"

#include <string>

#include "gui/draw.h"
#include "library/strip.h"
#include "playback/state.h"
#include "screens/layout.h"
#include "gui/draw.h"
#include "host/settings.h"

namespace {
const int TEXT_R = 250, TEXT_G = 250, TEXT_B = 250;
const int CREDITS_R = 150, CREDITS_G = 150, CREDITS_B = 250;
const int LINK_R = 0, LINK_G = 0, LINK_B = 250;

// Loads a picture into one of the drawing globals, releasing the one it held.
void ReplacePicture(SDL_Surface*& slot, const char* file) {
  if (slot) SDL_FreeSurface(slot);
  slot = LoadImage(file);
}

void DrawWhole(SDL_Surface* pic, int x, int y) {
  if (pic) DrawImage(pic, 0, 0, pic->w, pic->h, screen, x, y, 255);
}

void WriteHelpLine(const char* text, int x, int y) { DrawText(screen, text, x, y, TEXT_R, TEXT_G, TEXT_B); }

void DrawMainScreen(std::vector<buttonstruct>& PlayList, std::vector<buttonstruct>& ButtonList,
                    std::vector<buttonstruct>& NavList) {
  SDL_FillRect(SDL_GetVideoSurface(), nullptr, 0);
  ReplacePicture(backgnd, "gfx/blimp.png");
  ReplacePicture(backgnd2, "gfx/buttonback.png");
  DrawWhole(backgnd, 0, 0);
  DrawWhole(backgnd2, 0, 0);
  DrawButtons(screen, ButtonList, true);
  DrawButtons(screen, NavList, false);
  DrawButtons(screen, PlayList, true);
  DrawCredits(280, 220);
}

void DrawHelpScreen(std::vector<buttonstruct>& CheckboxList) {
  ReplacePicture(backgnd, "gfx/helpback.png");
  DrawWhole(backgnd, 0, 0);
  SetCheckBoxes(CheckboxList);
  DrawButtons(screen, CheckboxList, false);
  DrawCredits(200, 10);
}
}  // namespace

void DrawScreen(int ScreenNum, std::vector<buttonstruct>& CheckboxList, std::vector<buttonstruct>& PlayList,
                std::vector<buttonstruct>& ButtonList, std::vector<buttonstruct>& NavList) {
  if (ScreenNum == 0) {
    DrawMainScreen(PlayList, ButtonList, NavList);
  } else {
    DrawHelpScreen(CheckboxList);
  }
}

void DrawHelp() {
  const int left = 120, top = 100, space = 20;
  LoadFont(18);
  WriteHelpLine("-> Click an Album cover to play that Album", left, top);
  WriteHelpLine("-> Left/Right Shoulder buttons are Previous/Next Track", left, top + space);
  WriteHelpLine("-> Keys 'A' to 'Z' seek to Albums starting with that letter", left, top + 2 * space);
  WriteHelpLine("For a complete list of key bindings and features see", left, top + 4 * space);
  LoadFont(22);
  DrawText(screen, ProjectWebPage.c_str(), left + 60, top + 5 * space, LINK_R, LINK_G, LINK_B);
  DrawHorizLine(screen, 180, 600, 224, LINK_R, LINK_G, LINK_B, 3);
  LoadFont(18);
  WriteHelpLine("Sound Output: ", left, 260);
  WriteHelpLine("Default", left + 200, 260);
  WriteHelpLine("Digital", left + 320, 260);
  WriteHelpLine("Bluetooth", left + 440, 260);
  LoadFont(14);
  WriteHelpLine("(Current track will restart after changing sound option)", left + 70, 290);
  SDL_Flip(screen);
}

void DrawCredits(int basex, int basey) {
  if (activescreen == 0) ClearInfoArea();
  ReplacePicture(icon, "gfx/icon.png");
  DrawWhole(icon, basex, basey + 15);
  const std::string title = "ondrel " + version + " for Pandora";
  LoadFont(22);
  DrawText(screen, title.c_str(), basex + 55, basey, CREDITS_R, CREDITS_G, CREDITS_B);
  LoadFont(18);
  DrawText(screen, "minimal car music player", basex + 85, basey + 23, CREDITS_R, CREDITS_G, CREDITS_B);
  DrawText(screen, ProjectWebPage.c_str(), basex + 55, basey + 46, CREDITS_R, CREDITS_G, CREDITS_B);
  SDL_Flip(screen);
}

void ClearInfoArea() {
  DrawHorizLine(screen, 220, SCREEN_WIDTH, 175, 0, 0, 0, 175);
  DrawHorizLine(screen, BarLeft, BarLeft + BarWidth, ProgressY, 0, 0, 0, 7);
}

void SetArrows(std::vector<buttonstruct>& buttonlist, int current, int listsize) {
  if (buttonlist.size() < 2) return;
  buttonstruct& left = buttonlist[0];
  buttonstruct& right = buttonlist[1];
  left.status = false;
  right.status = false;
  if (listsize < 8) return;
  if (current < listsize - 6) right.status = true;
  if (current > 1) left.status = true;
}

void SetCheckBoxes(std::vector<buttonstruct>& CheckBoxList) {
  if (CheckBoxList.size() < 3) return;
  for (int i = 0; i < 3; ++i) CheckBoxList[i].status = false;
  const std::string audio = getparam("ondrel.conf", "audio");
  int chosen = 0;
  if (audio == "digital") chosen = 1;
  if (audio == "bluetooth") chosen = 2;
  CheckBoxList[chosen].status = true;
}
