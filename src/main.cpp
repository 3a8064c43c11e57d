// Ondrel: a full-screen album player. Command line, start-up, the desktop's media controls, the main
// loop, the exit sequence.
#include "app/mainloop.h"
#include "app/mpris.h"
#include "app/options.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  int exitstatus = 0;
  if (OptionsEndTheRun(argc, argv, exitstatus)) return exitstatus;
  mainstruct m;
  if (!Startup(m, exitstatus)) return exitstatus;
  MprisStart(m);
  MainLoop(m);
  MprisStop();
  return ExitSequence(m);
}
