// The help screen's painting: its background, texts, boxes and the credits on it.
#include "screens/helpscreen.h"

#include "gui/draw.h"
#include "host/settings.h"
#include "library/striporder.h"
#include "playback/playerchoice.h"
#include "screens/keychoice.h"
#include "screens/layout.h"
#include "screens/paint.h"

std::string TickedOutput;
std::string TickedPlayer;

namespace {
const Colour TextColour{250, 250, 250};
const Colour LinkColour{0, 0, 250};

void WriteHelpLine(const char* text, int x, int y) { Write(text, x, y, TextColour); }

}  // namespace

// The background covers the window, so it goes first, and the ticks are set before DrawButtons
// paints the boxes.
void DrawHelpScreen(std::vector<buttonstruct>& CheckboxList) {
  ReplacePicture(backgnd, "gfx/helpback.png");
  DrawWhole(backgnd, 0, 0);
  SetCheckBoxes(CheckboxList);
  DrawButtons(screen, CheckboxList, false);
  DrawCredits(200, 10);
}

// The label places are matched by hand to the boxes of AddHelpButtons: the box at x = 280 is 40
// wide, so its label stands at left + 200 = 320. Moving a box means moving its label here.
void DrawHelp() {
  const int left = 120, top = 100, space = 20;
  LoadFont(18);
  WriteHelpLine("-> Click an Album cover to play that Album", left, top);
  WriteHelpLine("-> Left/Right Shoulder buttons are Previous/Next Track", left, top + space);
  WriteHelpLine("-> Keys 'A' to 'Z' seek to Albums starting with that letter", left, top + 2 * space);
  // The joined string is a temporary that lives until this call returns, so its c_str() pointer
  // must not be kept longer.
  WriteHelpLine((std::string("-> Tab: shuffle   .: next album   ") + SleepTimerKeyName + ": sleep timer").c_str(), left,
                top + 3 * space);
  WriteHelpLine("For a complete list of key bindings and features see", left, top + 4 * space);
  LoadFont(22);
  // Text and underline lie on the BROWSER1 button, whose own picture is gfx/empty.png: it starts
  // at x = 120 + 60 = 180, y = 100 + 5 * 20 = 200, and ends at x = 600 like the line.
  Write(ProjectWebPage, left + 60, top + 5 * space, LinkColour);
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
  LoadFont(18);
  WriteHelpLine("Albums start: ", left, 366);
  WriteHelpLine("from the beginning", left + 196, 366);
  WriteHelpLine("where I left them", left + 461, 366);
  // The window ends below OK: the order's row stands beside it.
  WriteHelpLine("Order: ", 418, 410);
  WriteHelpLine("by folder", 526, 410);
  WriteHelpLine("newest first", 662, 410);
  SDL_Flip(screen);
}

void SetCheckBoxes(std::vector<buttonstruct>& CheckBoxList) {
  // The first three entries are reached by index below, so a shorter list is left as it is.
  if (CheckBoxList.size() < 3) return;
  for (int i = 0; i < 3; ++i) CheckBoxList[i].status = false;
  const std::string& audio = TickedOutput.empty() ? settings.audio : TickedOutput;
  // Index 0 is the default output's box; it is also ticked for a value that is neither "digital"
  // nor "bluetooth".
  int chosen = 0;
  if (audio == "digital") chosen = 1;
  if (audio == "bluetooth") chosen = 2;
  CheckBoxList[chosen].status = true;
  const bool mpv = PlayerFromSetting(TickedPlayer.empty() ? settings.player : TickedPlayer) == PLAYER_TYPE_MPV;
  const bool lastplace = settings.albumstart == "lastplace";
  const bool newestfirst = AlbumOrderFromSetting(settings.order) == ORDER_ADDED;
  // These boxes are found by their action, so their places in the list are free. Both boxes of a
  // pair are set from one flag, which leaves exactly one of them ticked.
  for (buttonstruct& box : CheckBoxList) {
    if (box.action == ACTIONPLAYERMPLAYER) box.status = !mpv;
    if (box.action == ACTIONPLAYERMPV) box.status = mpv;
    if (box.action == ACTIONALBUMSTARTBEGINNING) box.status = !lastplace;
    if (box.action == ACTIONALBUMSTARTLASTPLACE) box.status = lastplace;
    if (box.action == ACTIONORDERPATH) box.status = !newestfirst;
    if (box.action == ACTIONORDERADDED) box.status = newestfirst;
  }
}

// Brings the ticks up to date without painting the background or the texts again; it calls no
// SDL_Flip itself.
void PaintHelpBoxes(std::vector<buttonstruct>& CheckboxList) {
  SetCheckBoxes(CheckboxList);
  DrawButtons(screen, CheckboxList, false);
}
