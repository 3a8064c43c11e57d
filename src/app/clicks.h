// What a left click (or a tap) on a button does.
#pragma once
#include "app/commands.h"

// The action of a click at (x, y) on the screen shown; COMMAND_NONE where it hits no button.
action ClickAction(mainstruct& m, int x, int y);
// A left click at (x, y): hit-test the lists of the screen shown and act.
void HandleClick(mainstruct& m, int x, int y);
