// Moves of the album strip.
#pragma once
#include "app/state.h"

void StepLeft(mainstruct& m);
void StepRight(mainstruct& m);
void StripFirst(mainstruct& m);
void StripLast(mainstruct& m);
// Keys a..z (code k): the first album starting with that letter lands left of the centre.
void LetterSearch(mainstruct& m, int k);
// The strip pushed by hand to a fractional position (library/strip.h MoveStripTo): the covers of a
// newly centred album are looked up, those ahead decoded, and the strip painted where it stands.
void PushStripTo(mainstruct& m, double position);
// A hand takes hold of the strip: the covers on either side are decoded ahead from now on, so that
// no frame of a drag decodes one itself.
void HoldStrip(const mainstruct& m);
