// Painting of the main screen, the help screen and the credits.
#pragma once
#include <vector>

#include "gui/buttons.h"

void DrawScreen(int ScreenNum, std::vector<buttonstruct>& CheckboxList, std::vector<buttonstruct>& PlayList,
                std::vector<buttonstruct>& ButtonList, std::vector<buttonstruct>& NavList);
void DrawHelp();
void DrawCredits(int basex, int basey);
void ClearInfoArea();
void SetArrows(std::vector<buttonstruct>& buttonlist, int current, int listsize);
void SetCheckBoxes(std::vector<buttonstruct>& CheckBoxList);
