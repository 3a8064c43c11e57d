// Placeholders for handlers whose real definitions live in their own files;
// weak, so a real definition replaces them at link time.
#include "host/resume.h"
#include "playback/progress.h"
#include "playback/sequencer.h"

#define PENDING __attribute__((weak))

PENDING void NextTrack(std::vector<trackstruct>&, player_t*, std::vector<buttonstruct>&, std::vector<buttonstruct>&) {}
PENDING void TrackPos(player_t*, int) {}
PENDING int writeconfresume(std::string, const std::vector<trackstruct>&, int) { return 0; }
