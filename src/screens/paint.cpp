// Painting of the main screen, the help screen, the credits and the information area.
#include "screens/paint.h"

#include <string>

#include "gui/draw.h"
#include "library/strip.h"
#include "playback/playerchoice.h"
#include "playback/state.h"
#include "screens/layout.h"
#include "gui/draw.h"
#include "gui/redraw.h"
#include "host/settings.h"
#include "screens/nowplaying.h"
#include "screens/strip.h"

std::string TickedOutput;
std::string TickedPlayer;

namespace {
const Colour TextColour{250, 250, 250};
const Colour CreditsColour{150, 150, 250};
const Colour LinkColour{0, 0, 250};

void Write(const char* text, int x, int y, const Colour& c) { DrawText(screen, text, x, y, c.r, c.g, c.b); }

// Loads a picture into one of the drawing globals, releasing the one it held.
void ReplacePicture(SDL_Surface*& slot, const char* file) {
  if (slot) SDL_FreeSurface(slot);
  slot = LoadImage(file);
}

void DrawWhole(SDL_Surface* pic, int x, int y) {
  if (pic) DrawImage(pic, 0, 0, pic->w, pic->h, screen, x, y, 255);
}

void WriteHelpLine(const char* text, int x, int y) { Write(text, x, y, TextColour); }

// Both pictures are loaded again because the help screen puts its own into backgnd; DrawStrip and
// DrawBar later take their backgrounds from these slots. The covers are not painted here: they
// come with DrawStrip when PaintChanges finds REDRAW_STRIP.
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
  // Must come last, since it ends with the flip that shows all of the above. It blanks the
  // information area only if activescreen is already MAIN_SCREEN.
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
  if (ScreenNum == MAIN_SCREEN) {
    DrawMainScreen(PlayList, ButtonList, NavList);
  } else {
    DrawHelpScreen(CheckboxList);
  }
}

// Writes over what DrawScreen painted, so it must run after it. The labels start at the right
// edges of their boxes in AddHelpButtons: Default at 120 + 200 = 320, which is 280 + 40, and mpv
// at 480, which is 440 + 40.
void DrawHelp() {
  const int left = 120, top = 100, space = 20;
  LoadFont(18);
  WriteHelpLine("-> Click an Album cover to play that Album", left, top);
  WriteHelpLine("-> Left/Right Shoulder buttons are Previous/Next Track", left, top + space);
  WriteHelpLine("-> Keys 'A' to 'Z' seek to Albums starting with that letter", left, top + 2 * space);
  WriteHelpLine("For a complete list of key bindings and features see", left, top + 4 * space);
  LoadFont(22);
  Write(ProjectWebPage.c_str(), left + 60, top + 5 * space, LinkColour);
  DrawHorizLine(screen, 180, 600, 224, LinkColour.r, LinkColour.g, LinkColour.b, 3);
  LoadFont(18);
  WriteHelpLine("Sound Output: ", left, 260);
  WriteHelpLine("Default", left + 200, 260);
  WriteHelpLine("Digital", left + 320, 260);
  WriteHelpLine("Bluetooth", left + 440, 260);
  LoadFont(14);
  WriteHelpLine("(Current track will restart after changing sound option)", left + 70, 290);
  LoadFont(18);
  WriteHelpLine("Player: ", left, 331);
  WriteHelpLine("MPlayer", left + 200, 331);
  WriteHelpLine("mpv (gapless)", left + 360, 331);
  LoadFont(14);
  WriteHelpLine("(track restarts)", left + 518, 334);
  SDL_Flip(screen);
}

void DrawCredits(int basex, int basey) {
  // On the help screen this area holds boxes and texts, so it is blanked only on the main screen.
  if (activescreen == MAIN_SCREEN) ClearInfoArea();
  ReplacePicture(icon, "gfx/icon.png");
  DrawWhole(icon, basex, basey + 15);
  const std::string title = "ondrel " + version + " for Pandora";
  LoadFont(22);
  Write(title.c_str(), basex + 55, basey, CreditsColour);
  LoadFont(18);
  Write("minimal car music player", basex + 85, basey + 23, CreditsColour);
  Write(ProjectWebPage.c_str(), basex + 55, basey + 46, CreditsColour);
  SDL_Flip(screen);
}

// Blanks x 220 to 800 over 175 rows from y = 175, ending just above the buttons that start at y =
// 356, and then the bar's rows. The bar has to be painted again afterwards to be seen.
void ClearInfoArea() {
  DrawHorizLine(screen, 220, SCREEN_WIDTH, 175, 0, 0, 0, 175);
  DrawHorizLine(screen, BarLeft, BarLeft + BarWidth, ProgressY, 0, 0, 0, 7);
}

// Expects the left arrow at index 0 and the right at 1. Below 8 entries both stay off. With
// listsize 10, current 1 turns on only the right arrow, 3 both, and 4 only the left, as 4 is not
// below 10 - 6.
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
  const std::string& audio = TickedOutput.empty() ? settings.audio : TickedOutput;
  // Any value other than digital or bluetooth, an empty one included, ticks the default box, so
  // exactly one of the three is ticked.
  int chosen = 0;
  if (audio == "digital") chosen = 1;
  if (audio == "bluetooth") chosen = 2;
  CheckBoxList[chosen].status = true;
  const bool mpv = PlayerFromSetting(TickedPlayer.empty() ? settings.player : TickedPlayer) == PLAYER_TYPE_MPV;
  for (buttonstruct& box : CheckBoxList) {
    if (box.action == ACTIONPLAYERMPLAYER) box.status = !mpv;
    if (box.action == ACTIONPLAYERMPV) box.status = mpv;
  }
}

void PaintChanges(const std::vector<trackstruct>& TrackList, std::vector<buttonstruct>& CoverList,
                  std::vector<buttonstruct>& NavList, std::vector<buttonstruct>& PlayList) {
  // Taken before the screen check, so that requests made while the help screen shows are dropped
  // and do not wait for its end.
  const unsigned what = TakeRedraws();
  SetCoverButtons(CoverSlots, CoverList);
  SetArrows(NavList, static_cast<int>(AlbumSelected), static_cast<int>(listsize));
  if (!PlayList.empty() && !NowPlayingCover.empty()) PlayList[0].imageup = NowPlayingCover;
  if (what == 0 || activescreen != MAIN_SCREEN) return;
  // The strip goes first because DrawStrip paints the whole backgnd picture, which could cover the
  // rest. The clearing precedes the new text, and the bar comes last because ClearInfoArea, which
  // DrawNowPlaying also calls, blanks its rows.
  if (what & REDRAW_STRIP) DrawStrip(CoverList, NavList);
  if (what & REDRAW_NOWCOVER) DrawNowPlayingCover(PlayList);
  if (what & REDRAW_INFOCLEAR) ClearInfoArea();
  if (what & REDRAW_NOWPLAYING) DrawNowPlaying(TrackList);
  if (what & REDRAW_BAR) DrawBar();
  SDL_Flip(screen);
}
