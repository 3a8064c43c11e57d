// The help screen's actions: opening and leaving it, the sound output boxes and the web page.
#pragma once
#include "app/commands.h"

void OpenHelp(mainstruct& m);
// OK: back to the main screen; a changed sound output restarts MPlayer with it.
void LeaveHelp(mainstruct& m);
// A box ticked: the choice is saved at once and takes effect with OK.
void ChooseOutput(mainstruct& m, enumsoundoutput output);
void OpenWebPage();
