// The fixed layout of both screens: every button with its place, pictures and action.
#include "screens/layout.h"

#include "host/log.h"
#include "host/probes.h"
#include "screens/paint.h"

enumscreen activescreen = MAIN_SCREEN;

namespace {
using ButtonList_t = std::vector<buttonstruct>;

// Appends, so the order of the calls is the order in the list; SetCheckBoxes relies on that for
// the first three help buttons.
void Add(ButtonList_t& list, int x, int y, int w, int h, const char* up, const char* down,
         enumbuttonaction action) {
  list.emplace_back(BuildRect(x, y, w, h), up, down, action, false);
}

// The album strip: slots grow toward the centre and share the centre line y = 83.
void AddCovers(ButtonList_t& CoverList) {
  // Each slot is x, y and side, with y = 83 - side / 2: the centre one has 83 - 80 = 3, the outer
  // ones 83 - 40 = 43. Neighbours stand 4 apart, as in 4 + 80 + 4 = 88, so a changed side moves
  // every slot after it.
  static const int slots[7][3] = {{4, 43, 80},   {88, 33, 100}, {192, 23, 120}, {316, 3, 160},
                                  {480, 23, 120}, {604, 33, 100}, {708, 43, 80}};
  for (int i = 0; i < 7; ++i) {
    const int* s = slots[i];
    // The side serves as width and height. The action is counted up from ACTIONCOVER1, so the
    // seven cover actions must stay consecutive in the enum and run from left to right.
    Add(CoverList, s[0], s[1], s[2], s[2], "gfx/nocover.png", "",
        static_cast<enumbuttonaction>(ACTIONCOVER1 + i));
  }
  Log("BuildLists: CoverListSize = ", CoverList.size());
}

// The help screen: sound-output boxes, web address, OK, help, close, the player boxes, how albums start
// and, beside OK, their order.
void AddHelpButtons(ButtonList_t& CheckboxList) {
  // Only the unticked picture differs on a Pandora; the box keeps its place and its action.
  const char* digitalbox = RunningOnPandora() ? "gfx/uncheckedgray.png" : "gfx/unchecked.png";
  // The three output boxes must come first and in this order: SetCheckBoxes ticks them by index, 0
  // default, 1 digital, 2 bluetooth.
  Add(CheckboxList, 280, 250, 40, 40, "gfx/unchecked.png", "gfx/checked.png", ACTIONCHECKDEFAULT);
  Add(CheckboxList, 400, 250, 40, 40, digitalbox, "gfx/checked.png", ACTIONCHECKSPDIF);
  Add(CheckboxList, 520, 250, 40, 40, "gfx/unchecked.png", "gfx/checked.png", ACTIONCHECKBLUETOOTH);
  Add(CheckboxList, 180, 200, 420, 26, "gfx/empty.png", "gfx/empty.png", BROWSER1);
  // Covers y = 400 to 440 and so reaches into the progress bar's click area, which starts at 430;
  // ButtonAt settles who gets the click.
  Add(CheckboxList, 350, 400, 60, 40, "gfx/ok.png", "gfx/ok.png", ACTIONCHECK1);
  Add(CheckboxList, 5, 0, 30, 30, "gfx/help.png", "gfx/help.png", ACTIONCHECK1);
  Add(CheckboxList, 765, 0, 29, 30, "gfx/close.png", "gfx/close.png", ACTIONEJECT);
  Add(CheckboxList, 280, 321, 40, 40, "gfx/unchecked.png", "gfx/checked.png", ACTIONPLAYERMPLAYER);
  Add(CheckboxList, 440, 321, 40, 40, "gfx/unchecked.png", "gfx/checked.png", ACTIONPLAYERMPV);
  // The smaller boxes fit between the rows: the player boxes end at 321 + 40 = 361, these at 362 +
  // 28 = 390, and OK starts at 400.
  Add(CheckboxList, 280, 362, 28, 28, "gfx/uncheckedsmall.png", "gfx/checkedsmall.png", ACTIONALBUMSTARTBEGINNING);
  Add(CheckboxList, 545, 362, 28, 28, "gfx/uncheckedsmall.png", "gfx/checkedsmall.png", ACTIONALBUMSTARTLASTPLACE);
  Add(CheckboxList, 492, 406, 28, 28, "gfx/uncheckedsmall.png", "gfx/checkedsmall.png", ACTIONORDERPATH);
  Add(CheckboxList, 628, 406, 28, 28, "gfx/uncheckedsmall.png", "gfx/checkedsmall.png", ACTIONORDERADDED);
}

// The buttons differ in height but share the centre line y = 391, as in 356 + 70 / 2 and 363 + 56
// / 2. They start 110 apart, and the next button of AddMainTail carries the row on at 515 + 110 =
// 625.
void AddTransport(ButtonList_t& ButtonList) {
  Add(ButtonList, 75, 356, 92, 70, "gfx/eject.png", "none", ACTIONEJECT);
  Add(ButtonList, 185, 363, 92, 56, "gfx/stop.png", "none", ACTIONSTOP);
  Add(ButtonList, 295, 363, 92, 56, "gfx/pause.png", "none", ACTIONPAUSE);
  Add(ButtonList, 405, 363, 92, 56, "gfx/previous.png", "none", ACTIONPREVIOUS);
  Add(ButtonList, 515, 358, 92, 66, "gfx/play.png", "none", ACTIONPLAY);
}

void AddMainTail(ButtonList_t& ButtonList) {
  Add(ButtonList, 625, 363, 92, 56, "gfx/next.png", "none", ACTIONNEXT);
  Add(ButtonList, 765, 0, 29, 30, "gfx/close.png", "none", ACTIONEJECT);
  Add(ButtonList, 735, 0, 30, 30, "gfx/minimise.png", "none", ACTIONMINIMISE);
  Add(ButtonList, 5, 0, 30, 30, "gfx/help.png", "none", ACTIONHELP);
}
}  // namespace

// Nothing is cleared here, so a second call on the same lists would hold every button twice.
void BuildLists(std::vector<buttonstruct>& CheckboxList, std::vector<buttonstruct>& PlayList,
                std::vector<buttonstruct>& CoverList, std::vector<buttonstruct>& ButtonList,
                std::vector<buttonstruct>& NavList, std::vector<buttonstruct>& ProgressList) {
  AddCovers(CoverList);
  AddHelpButtons(CheckboxList);
  AddTransport(ButtonList);
  DrawCredits(280, 220);
  AddMainTail(ButtonList);
  Add(NavList, 0, 131, 56, 30, "gfx/arrowlshadow.png", "gfx/arrowl.png", ACTIONLEFT);
  Add(NavList, 738, 131, 56, 30, "gfx/arrowrshadow.png", "gfx/arrowr.png", ACTIONRIGHT);
  Add(PlayList, 15, 160, 180, 180, "gfx/noselection.png", "", ACTIONPLAYING);
  // The click area is a little larger than the bar: it spans x = 85 to 725, while the bar runs
  // from BarLeft = 90 to 90 + 630 = 720.
  Add(ProgressList, 85, 430, 640, 15, "gfx/progress.png", "", ACTIONPROGRESS);
}

enumbuttonaction ButtonAt(enumscreen screen, std::vector<buttonstruct>& CheckboxList,
                          std::vector<buttonstruct>& PlayList, std::vector<buttonstruct>& CoverList,
                          std::vector<buttonstruct>& ButtonList, std::vector<buttonstruct>& NavList,
                          std::vector<buttonstruct>& ProgressList, int x, int y) {
  if (screen == HELP_SCREEN) {
    // The screen's own buttons are asked first here: a click at (380, 435) lies in both the OK
    // button and the bar's area, and OK gets it.
    const enumbuttonaction onScreen = CheckButtons(CheckboxList, x, y);
    return onScreen != ACTIONNONE ? onScreen : CheckButtons(ProgressList, x, y);
  }
  // The first list with a hit wins, so this order decides where buttons overlap: the left arrow
  // ends at y = 131 + 30 = 161 and the now-playing cover starts at 160, and there the arrow goes
  // first.
  for (std::vector<buttonstruct>* list : {&ProgressList, &ButtonList, &NavList, &CoverList, &PlayList}) {
    const enumbuttonaction action = CheckButtons(*list, x, y);
    if (action != ACTIONNONE) return action;
  }
  return ACTIONNONE;
}
