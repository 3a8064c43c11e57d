#pragma once
#include <vector>

#include "gui/buttons.h"

// Fills the six (empty) button lists with every button of both screens.
void BuildLists(std::vector<buttonstruct>& CheckboxList, std::vector<buttonstruct>& PlayList,
                std::vector<buttonstruct>& CoverList, std::vector<buttonstruct>& ButtonList,
                std::vector<buttonstruct>& NavList, std::vector<buttonstruct>& ProgressList);
