// Ondrel: a full-screen album player. Start-up, the main loop, the exit sequence.
#include "app/mainloop.h"
#include "app/startup.h"

int main(int, char**) {
  mainstruct m;
  int exitstatus = 0;
  if (!Startup(m, exitstatus)) return exitstatus;
  MainLoop(m);
  return ExitSequence(m);
}
