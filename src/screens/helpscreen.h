// The help screen's painting: its background, the key summary, the web address, the sound output
// and player boxes, the credits. What its buttons do is app/helpscreen's.
#pragma once

#include <string>
#include <vector>

#include "gui/buttons.h"

// The sound output whose box the help screen ticks ("default", "digital", "bluetooth"): the output in
// use when the screen opens, then the one last chosen. Empty: the settings file's choice.
extern std::string TickedOutput;
// The same for the player ("mplayer", "mpv"): the one that plays when the screen opens (MPlayer when
// libmpv could not start), then the one last chosen. Empty: the settings file's choice.
extern std::string TickedPlayer;

// The background, the boxes and the credits (DrawScreen's part for the help screen).
void DrawHelpScreen(std::vector<buttonstruct>& CheckboxList);
// The texts, then one flip.
void DrawHelp();
// Ticks the output's box (TickedOutput, else the settings), the player's (TickedPlayer, else the
// settings), the box of how albums start and the box of their order.
void SetCheckBoxes(std::vector<buttonstruct>& CheckBoxList);
// The boxes ticked as they now stand, painted.
void PaintHelpBoxes(std::vector<buttonstruct>& CheckboxList);
