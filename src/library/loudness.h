// A track's loudness tags: ReplayGain, or the R128 gains of Opus files.
#pragma once

#include <cmath>
#include <string>

namespace TagLib {
class PropertyMap;
}

// Gains in dB referred to -18 LUFS (ReplayGain's reference) and peaks as a share of full scale;
// NaN where the tags give none or nothing usable.
struct loudnessstruct {
  double albumgain = NAN;
  double albumpeak = NAN;
  double trackgain = NAN;
  double trackpeak = NAN;
};

// The loudness of a track from its tags (TagLib's property names). Values that are no number or
// lie beyond all reason ("abc", "+999 dB", "nan") are left out, each with a log line naming the file.
loudnessstruct ReadLoudness(const TagLib::PropertyMap& tags, const std::string& path);
