// Painting of the main screen, the credits and the information area; the help screen's is in
// screens/helpscreen.cpp.
#include "screens/paint.h"

#include <string>

#include "gui/draw.h"
#include "gui/redraw.h"
#include "library/strip.h"
#include "playback/changes.h"
#include "playback/state.h"
#include "screens/helpscreen.h"
#include "screens/layout.h"
#include "screens/modes.h"
#include "screens/nowplaying.h"
#include "screens/strip.h"

void Write(const char* text, int x, int y, const Colour& c) { DrawText(screen, text, x, y, c.r, c.g, c.b); }

// The picture held before is freed first, so no other pointer to it may be used after this call.
// The result of LoadImage is stored unchecked; DrawWhole skips a null one.
void ReplacePicture(SDL_Surface*& slot, const char* file) {
  if (slot) SDL_FreeSurface(slot);
  slot = LoadImage(file);
}

void DrawWhole(SDL_Surface* pic, int x, int y) {
  if (pic) DrawImage(pic, 0, 0, pic->w, pic->h, screen, x, y, 255);
}

namespace {
const Colour CreditsColour{150, 150, 250};

// The two backgrounds must be loaded before DrawSleepLabel and DrawModes, which copy their patches
// from them. DrawCredits stays last because it ends with the flip that shows everything painted
// here.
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
  DrawSleepLabel();
  DrawModes();
  DrawCredits(280, 220);
}

}  // namespace

void DrawScreen(enumscreen ScreenNum, std::vector<buttonstruct>& CheckboxList, std::vector<buttonstruct>& PlayList,
                std::vector<buttonstruct>& ButtonList, std::vector<buttonstruct>& NavList) {
  if (ScreenNum == MAIN_SCREEN) {
    DrawMainScreen(PlayList, ButtonList, NavList);
  } else {
    DrawHelpScreen(CheckboxList);
  }
}

void DrawCredits(int basex, int basey) {
  // On the main screen this also forgets the track lines, so a click on the credits cannot be
  // taken for one on a track that stood there.
  if (activescreen == MAIN_SCREEN) ClearInfoArea();
  ReplacePicture(icon, "gfx/icon.png");
  DrawWhole(icon, basex, basey + 15);
  const std::string title = std::string("ondrel ") + version + " for Pandora";
  LoadFont(22);
  Write(title.c_str(), basex + 55, basey, CreditsColour);
  LoadFont(18);
  Write("minimal car music player", basex + 85, basey + 23, CreditsColour);
  Write(ProjectWebPage, basex + 55, basey + 46, CreditsColour);
  SDL_Flip(screen);
}

void ClearInfoArea() {
  ForgetTrackLines();
  // The 175 rows from y 175 cover both headings and the six track lines, which end at 230 + 6 * 19
  // = 344.
  DrawHorizLine(screen, 220, SCREEN_WIDTH, 175, 0, 0, 0, 175);
  DrawHorizLine(screen, BarLeft, BarLeft + BarWidth, ProgressY, 0, 0, 0, 7);
}

void SetArrows(std::vector<buttonstruct>& buttonlist, int current, int listsize) {
  if (buttonlist.size() < 2) return;
  buttonstruct& left = buttonlist[0];
  buttonstruct& right = buttonlist[1];
  left.status = false;
  right.status = false;
  // Under 8 entries both arrows stay off. With 8, right is on at current 0 and 1 and left from 2;
  // with 20, right is on up to 13, so both are on from 2 to 13.
  if (listsize < 8) return;
  if (current < listsize - 6) right.status = true;
  if (current > 1) left.status = true;
}

namespace {

// The parts of the main screen that show each change of the play state.
unsigned PartsShowing(unsigned changes) {
  static const struct {
    unsigned change, parts;
  } shows[] = {
      {PLAYCHANGE_TRACK, REDRAW_NOWPLAYING}, {PLAYCHANGE_UNLOADED, REDRAW_INFOCLEAR},
      {PLAYCHANGE_POSITION, REDRAW_BAR},     {PLAYCHANGE_VOLUME, REDRAW_BAR},
      {PLAYCHANGE_STRIP, REDRAW_STRIP},      {PLAYCHANGE_COVER, REDRAW_NOWCOVER},
      {PLAYCHANGE_SLEEP, REDRAW_SLEEP},
  };
  // Changes that share a part are merged: a new position and a new volume in one pass still ask
  // for a single REDRAW_BAR.
  unsigned parts = 0;
  for (const auto& show : shows) {
    if (changes & show.change) parts |= show.parts;
  }
  return parts;
}

}  // namespace

void PaintChanges(const std::vector<trackstruct>& TrackList, std::vector<buttonstruct>& CoverList,
                  std::vector<buttonstruct>& NavList, std::vector<buttonstruct>& PlayList) {
  // Both are taken before the early return, as the buttons, the arrows and the list's place are
  // updated even in a pass that paints nothing.
  const unsigned played = TakePlayChanges();
  const unsigned what = TakeRedraws() | PartsShowing(played);
  SetCoverButtons(CoverSlots, CoverList);
  SetArrows(NavList, static_cast<int>(AlbumSelected), static_cast<int>(listsize));
  if (!PlayList.empty() && !NowPlayingCover.empty()) PlayList[0].imageup = NowPlayingCover;
  // Must come before DrawNowPlaying, which starts its lines at the place this call may reset.
  if (played & PLAYCHANGE_TRACK) FollowCurrentTrack();
  if (what == 0 || activescreen != MAIN_SCREEN) return;
  if (what & REDRAW_STRIP) DrawStrip(CoverList, NavList);
  if (what & REDRAW_NOWCOVER) DrawNowPlayingCover(PlayList);
  // Clearing goes before the track lines and the bar, since it blackens both places; in the other
  // order a pass asking for all three would end with them blank.
  if (what & REDRAW_INFOCLEAR) ClearInfoArea();
  if (what & REDRAW_NOWPLAYING) DrawNowPlaying(TrackList);
  if (what & REDRAW_BAR) DrawBar();
  if (what & REDRAW_SLEEP) DrawSleepLabel();
  if (what & REDRAW_MODES) DrawModes();
  SDL_Flip(screen);
}
