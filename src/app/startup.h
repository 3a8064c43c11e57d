#pragma once
#include "app/state.h"

// Everything before the main loop. True when the loop is to run; otherwise
// exitstatus holds the status the program ends with (1, or -1 for 255).
bool Startup(mainstruct& m, int& exitstatus);
