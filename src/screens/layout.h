// The fixed layout of both screens and which of them is shown.
#pragma once
#include <string>
#include <vector>

#include "gui/buttons.h"

enum enumscreen { MAIN_SCREEN = 0, HELP_SCREEN = 1 };
// The screen shown: the main screen or the help screen.
extern int activescreen;

const int SCREEN_WIDTH = 800;
const int SCREEN_HEIGHT = 458;
const int BarLeft = 90;
const int BarWidth = 630;
const int ProgressY = 434;
const std::string version = "0.31";

// The project's home page, shown in the credits and on the help screen and opened by the browser button.
const std::string ProjectWebPage = "https://ondrel.org";

// Fills the six (empty) button lists with every button of both screens.
void BuildLists(std::vector<buttonstruct>& CheckboxList, std::vector<buttonstruct>& PlayList,
                std::vector<buttonstruct>& CoverList, std::vector<buttonstruct>& ButtonList,
                std::vector<buttonstruct>& NavList, std::vector<buttonstruct>& ProgressList);
