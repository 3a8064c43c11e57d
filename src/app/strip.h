// Moves of the album strip.
#pragma once
#include "app/state.h"

void StepLeft(mainstruct& m);
void StepRight(mainstruct& m);
void StripFirst(mainstruct& m);
void StripLast(mainstruct& m);
// Keys a..z (code k): the first album starting with that letter lands left of the centre.
void LetterSearch(mainstruct& m, int k);
