// The listening level the user sets with + and -: 0 ... 100 in steps of 5, shown briefly over the bar.
#pragma once

#include <chrono>
#include <string>

#include "playback/playerdoor.h"

extern int Volume;
const int VolumeStep = 5;

// The level a settings value names: a whole number, held to 0 ... 100; 100 when there is none.
// A value that is no number, or one out of range, is logged.
int VolumeFromSetting(const std::string& value);
// Moves the level by step (held to 0 ... 100), hands a new level to the player and puts the level on
// show for two seconds from now; marks the level shown changed. True when the level changed.
bool StepVolume(playerstruct& player, int step, std::chrono::steady_clock::time_point now);
// Whether the level is on show at now.
bool VolumeOnShow(std::chrono::steady_clock::time_point now);
// When the level shown must be painted away (the bar painted again); the clock's epoch when none is.
std::chrono::steady_clock::time_point VolumeShowEnds();
// Once the level's time is up: marks the level shown changed, once.
void ExpireVolumeShow(std::chrono::steady_clock::time_point now);
