// The fixed layout of both screens and which of them is shown.
#pragma once
#include <vector>

#include "gui/buttons.h"

enum enumscreen { MAIN_SCREEN = 0, HELP_SCREEN = 1 };
// The screen shown: the main screen or the help screen.
extern enumscreen activescreen;

const int SCREEN_WIDTH = 800;
const int SCREEN_HEIGHT = 458;
const int BarLeft = 90;
const int BarWidth = 630;
const int ProgressY = 434;
constexpr char version[] = "0.31";

// The project's home page, shown in the credits and on the help screen and opened by the browser button.
constexpr char ProjectWebPage[] = "https://ondrel.org";

// Fills the six (empty) button lists with every button of both screens.
void BuildLists(std::vector<buttonstruct>& CheckboxList, std::vector<buttonstruct>& PlayList,
                std::vector<buttonstruct>& CoverList, std::vector<buttonstruct>& ButtonList,
                std::vector<buttonstruct>& NavList, std::vector<buttonstruct>& ProgressList);

// The action of the button at (x, y) on `screen` (CheckButtons of each list tried, in order), or
// ACTIONNONE. The progress bar's click area comes first, then on the main screen ButtonList,
// NavList, CoverList and PlayList, on the help screen CheckboxList. The bar is not shown on the help
// screen: there it takes a click only where none of the screen's buttons is (the OK button reaches
// into its area).
enumbuttonaction ButtonAt(enumscreen screen, std::vector<buttonstruct>& CheckboxList,
                          std::vector<buttonstruct>& PlayList, std::vector<buttonstruct>& CoverList,
                          std::vector<buttonstruct>& ButtonList, std::vector<buttonstruct>& NavList,
                          std::vector<buttonstruct>& ProgressList, int x, int y);
