/*
 * Collects change bits until taken: marking 1, then 4, yields 5 once, then 0.
 */
#include "playback/changes.h"

namespace {
unsigned marked = 0;  // main thread only
}

void MarkPlayChanged(unsigned what) { marked |= what; }

unsigned TakePlayChanges() {
  const unsigned what = marked;
  marked = 0;
  return what;
}
