// Placeholders for handlers whose real definitions live in their own files;
// weak, so a real definition replaces them at link time.
#include "app/actions.h"
#include "app/keys.h"
#include "app/startup.h"
#include "app/window.h"
#include "host/resume.h"
#include "playback/progress.h"
#include "playback/sequencer.h"

#define PENDING __attribute__((weak))

PENDING bool Startup(mainstruct&, int& exitstatus) {
  exitstatus = BringUpWindow();
  return exitstatus == 0;
}
PENDING void HandleKey(mainstruct& m, SDLKey key) {
  if (key == SDLK_ESCAPE) m.running = 0;
}
PENDING void HandleClick(mainstruct&, int, int) {}
PENDING void NextTrack(std::vector<trackstruct>&, player_t*, std::vector<buttonstruct>&, std::vector<buttonstruct>&) {}
PENDING void TrackPos(player_t*, int) {}
PENDING int writeconfresume(std::string, const std::vector<trackstruct>&, int) { return 0; }
