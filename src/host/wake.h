// Waking the main loop from another thread or from a signal handler: one
// descriptor that the loop waits on beside the window system's connection.
#pragma once

// The descriptor, made on the first call (from the main thread, before the
// loop first waits); -1 when it cannot be made.
int WakeFd();
// Makes WakeFd readable. Safe in a signal handler; nothing before WakeFd
// was first called (the loop has not waited yet then).
void WakeMainLoop();
// Takes the wake-ups so far: WakeFd is no longer readable until the next.
void ClearWakeUps();

// The same for an eventfd of another waiter's own: Raise makes it readable, Take empties it.
void RaiseEventFd(int fd);
void TakeEventFd(int fd);
