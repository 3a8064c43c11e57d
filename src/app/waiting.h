// What the main loop waits on between its passes, instead of sleeping in short
// steps: the window system's connection (keys, clicks, the close button), the
// wake-up descriptor (playback events, signals, other threads: host/wake.h),
// and the descriptors of other sources registered here (the session bus), with
// a time limit for what is due by the clock.
#pragma once

#include "app/state.h"

// A source beside the window system: its descriptor (-1: none at the moment),
// the poll events to wait for, how long at most until `dispatch` must run
// anyway (milliseconds, -1: no limit), and what to do when it is ready or due.
struct waitsource {
  int (*fd)();
  short (*events)();
  int (*timeout)();
  void (*dispatch)(mainstruct& m);
};
void AddWaitSource(const waitsource& source);
void RemoveWaitSources();

// Sleeps until there is something to do: an SDL event, a wake-up, a ready or
// due source, or `timeout_ms` gone by (-1: no limit). Returns at once when SDL
// already holds an event. Without a window-system descriptor (SDL's dummy
// driver, say) SDL's queue is looked at every 20 ms.
void WaitForWork(mainstruct& m, int timeout_ms);
