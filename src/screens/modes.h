// The modes shown on the main screen: album shuffle, under the now-playing cover while it is on.
#pragma once

// Paints the mode line, or the background where it stood when no mode is on.
void DrawModes();
