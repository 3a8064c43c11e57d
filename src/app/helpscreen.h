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
void OpenWebPage();
