/*
 * Turns a settings word into a mode, and a track's loudness tags plus that mode into the gain in
 * dB that the sequencer hands to the player.
 */
#include "playback/replaygain.h"

#include <algorithm>
#include <cmath>

#include "host/log.h"

enumreplaygain ReplayGainMode = REPLAYGAIN_ALBUM;

namespace {

// A gain with its peak: no more than lifts the peak to full scale.
double Limited(double gain, double peak) {
  // Written as a negation so that a NaN peak, like zero or less, leaves the gain unlimited.
  if (!(peak > 0)) return gain;
  // A peak of 1.25 allows at most -1.94 dB, so a gain of +3 becomes -1.94; a peak of 0.5 allows up
  // to +6.02.
  return std::min(gain, -20.0 * std::log10(peak));
}

}  // namespace

enumreplaygain ReplayGainFromSetting(const std::string& value) {
  if (value.empty() || value == "album") return REPLAYGAIN_ALBUM;
  if (value == "track") return REPLAYGAIN_TRACK;
  if (value == "off") return REPLAYGAIN_OFF;
  Log("ReplayGain: unknown setting [", value, "], using album");
  return REPLAYGAIN_ALBUM;
}

double PlayGain(const loudnessstruct& l, enumreplaygain mode) {
  if (mode == REPLAYGAIN_OFF) return 0;
  // A missing gain is NaN, so track mode takes the album gain only when the track has none of its
  // own.
  const bool album = !std::isnan(l.albumgain) && (mode == REPLAYGAIN_ALBUM || std::isnan(l.trackgain));
  if (album) return Limited(l.albumgain, l.albumpeak);
  if (!std::isnan(l.trackgain)) return Limited(l.trackgain, l.trackpeak);
  return 0;
}
