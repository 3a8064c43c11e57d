// Which ReplayGain plays: the album's (the default), each track's own, or none.
#pragma once

#include <string>

#include "library/loudness.h"

enum enumreplaygain { REPLAYGAIN_ALBUM = 0, REPLAYGAIN_TRACK = 1, REPLAYGAIN_OFF = 2 };
extern enumreplaygain ReplayGainMode;

// The mode a settings value names: "album" (also when empty), "track" or "off"; anything else is
// logged and plays the album gain.
enumreplaygain ReplayGainFromSetting(const std::string& value);
// The gain in dB a track plays at: the album gain, else the track gain (the track gain first in
// track mode), lowered where the matching peak would clip; 0 without tags or when off.
double PlayGain(const loudnessstruct& loudness, enumreplaygain mode);
