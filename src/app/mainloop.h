#pragma once
#include "app/state.h"

// One pass: drain events, sleep, act on a finished track, refresh the progress bar.
void MainLoopPass(mainstruct& m);
void MainLoop(mainstruct& m);
// Resume file, player layer, pointer, SDL. Returns 0.
int ExitSequence(mainstruct& m);
