/*
 * Gathers redraw requests as bits in one mask; taking them empties it, so repeated requests merge.
 */
#include "gui/redraw.h"

namespace {
unsigned pending = 0;  // main thread only
}

void RequestRedraw(unsigned what) { pending |= what; }

unsigned TakeRedraws() {
  const unsigned what = pending;
  pending = 0;
  return what;
}
