// The help screen's actions: opening and leaving it, the sound output boxes and the web page.
#pragma once
#include "app/commands.h"

void OpenHelp(mainstruct& m);
// OK: back to the main screen; a changed sound output or player restarts playback with it.
void LeaveHelp(mainstruct& m);
// A box ticked: the choice is saved at once and takes effect with OK.
void ChooseOutput(mainstruct& m, enumsoundoutput output);
// The same for the player: a changed one plays the album on from its current track.
void ChoosePlayer(mainstruct& m, player_type_t type);
// How chosen albums start: where they were left, or from their beginning. Saved at once.
void ChooseAlbumStart(mainstruct& m, bool whereleft);
// The strip's order: newest first, or by folder. Saved at once; the strip takes the new order as soon
// as the library keeper hands it over, the centred and the playing album staying as they are.
void ChooseAlbumOrder(mainstruct& m, bool newestfirst);
void OpenWebPage();
