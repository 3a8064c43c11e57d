#pragma once
#include <string>
#include <vector>

#include "gui/buttons.h"

// Sets the pictures of the seven cover slots around position Current.
void LoadCoverList(std::vector<buttonstruct>& thislist, std::vector<std::string>& DirList, int Current);
