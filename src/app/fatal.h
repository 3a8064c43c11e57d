#pragma once
#include <vector>

// One text of a fatal start-up screen.
struct fataltextstruct {
  const char* text;
  int size;
  int x;
  int y;
};

// Draws the texts in white, shows them, and waits the ten seconds before the program ends.
void ShowFatalScreen(const std::vector<fataltextstruct>& texts);
